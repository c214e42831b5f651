/*
 * Asks fontconfig for TrueType font files, either the single best match or a ranked list of
 * fallbacks. matchFontFile frees the patterns it used before returning, while FallbackFonts keeps
 * those of its candidates until it is destroyed. The list is filled only in the constructor, so a
 * number from fontFor, unless it is -1, stays a valid index for file(). If fontconfig cannot
 * start, the list is empty and every character gets -1.
 */
#include "pdf/fallback_fonts.h"

#include <cstring>

namespace kf {

namespace {

// The caller must destroy the returned pattern. The configured substitutions and then the defaults
// have to be in it before it is matched or sorted.
FcPattern* patternOf(const char* family, bool bold) {
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  return wanted;
}

// The file of a font with TrueType outlines, the only kind the pages embed.
std::optional<FontFile> trueTypeFile(FcPattern* font) {
  FcChar8* format = nullptr;
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 ||
      FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch)
    return std::nullopt;
  // Picks the face within a collection file; a pattern without an index leaves it at 0.
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(path), index};
}

}  // namespace

std::optional<FontFile> matchFontFile(const char* family, bool bold) {
  if (!FcInit()) return std::nullopt;
  FcPattern* wanted = patternOf(family, bold);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, wanted, &result);
  std::optional<FontFile> file;
  if (font) {
    // A font that states no weight counts as regular, so a request for bold refuses it.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // A bold that is not one is left to the caller to make.
    if (!bold || weight >= FC_WEIGHT_DEMIBOLD) file = trueTypeFile(font);
    FcPatternDestroy(font);
  }
  FcPatternDestroy(wanted);
  return file;
}

FallbackFonts::FallbackFonts(const char* family) {
  if (!FcInit()) return;
  FcPattern* wanted = patternOf(family, false);
  FcResult result = FcResultNoMatch;
  // Sorted by how near each font is to the page's own; fonts that add no
  // character to those before them are left out.
  FcFontSet* sorted = FcFontSort(nullptr, wanted, FcTrue, nullptr, &result);
  if (sorted) {
    for (int i = 0; i < sorted->nfont; ++i) {
      FcPattern* font = FcFontRenderPrepare(nullptr, wanted, sorted->fonts[i]);
      if (!font) continue;
      FcCharSet* characters = nullptr;
      const std::optional<FontFile> file = trueTypeFile(font);
      if (!file || FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch) {
        FcPatternDestroy(font);
        continue;
      }
      // The prepared pattern is separate from the sorted set and outlives it. The character set
      // points into that pattern, so both must live as long as the candidate.
      candidates_.push_back({font, characters, *file});
    }
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(wanted);
}

FallbackFonts::~FallbackFonts() {
  for (Candidate& c : candidates_) FcPatternDestroy(c.pattern);
}

int FallbackFonts::fontFor(char32_t ch) {
  auto found = chosen_.find(ch);
  if (found != chosen_.end()) return found->second;
  int font = -1;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (FcCharSetHasChar(candidates_[i].characters, ch)) {
      font = static_cast<int>(i);
      break;
    }
  }
  // A miss is stored too, as -1, so the candidates are searched only once for each character.
  chosen_.emplace(ch, font);
  return font;
}

}  // namespace kf

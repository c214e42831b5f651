#include "pdf/fallback_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace kf {

struct FallbackFonts::Candidate {
  FcPattern* pattern = nullptr;   // the font, as fontconfig describes it
  FcCharSet* characters = nullptr;  // owned by the pattern
  cairo_font_face_t* face = nullptr;  // made when first needed
};

FallbackFonts::FallbackFonts(const char* family) {
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return;
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  // Sorted by how near each font is to the page's own; fonts that add no
  // character to those before them are left out.
  FcFontSet* sorted = FcFontSort(config, wanted, FcTrue, nullptr, &result);
  if (sorted) {
    for (int i = 0; i < sorted->nfont; ++i) {
      FcPattern* font = FcFontRenderPrepare(config, wanted, sorted->fonts[i]);
      if (!font) continue;
      FcCharSet* characters = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch) {
        FcPatternDestroy(font);
        continue;
      }
      candidates_.push_back({font, characters, nullptr});
    }
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(wanted);
}

FallbackFonts::~FallbackFonts() {
  for (Candidate& c : candidates_) {
    if (c.face) cairo_font_face_destroy(c.face);
    FcPatternDestroy(c.pattern);
  }
}

cairo_font_face_t* FallbackFonts::faceFor(char32_t ch) {
  auto found = chosen_.find(ch);
  if (found != chosen_.end()) return found->second;
  cairo_font_face_t* face = nullptr;
  for (Candidate& c : candidates_) {
    if (!FcCharSetHasChar(c.characters, ch)) continue;
    if (!c.face) c.face = cairo_ft_font_face_create_for_pattern(c.pattern);
    face = c.face;
    break;
  }
  chosen_.emplace(ch, face);
  return face;
}

}  // namespace kf

#pragma once
// The fonts of the pages, found through fontconfig: the page's own font in
// its two weights, and those that draw what it lacks (Chinese, Japanese,
// emoji, other scripts): the fonts fontconfig ranks next to it, asked in
// that order for each character.
#include <fontconfig/fontconfig.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "pdf/font_program.h"

namespace kf {

// The installed font that best matches `family` at that weight, if any.
std::optional<FontFile> matchFontFile(const char* family, bool bold);

class FallbackFonts {
 public:
  explicit FallbackFonts(const char* family);
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The number of the font that has a glyph for `ch`, or -1 when no font
  // on the system has one.
  int fontFor(char32_t ch);
  const FontFile& file(int font) const { return candidates_[static_cast<size_t>(font)].file; }

 private:
  struct Candidate {
    FcPattern* pattern = nullptr;     // the font, as fontconfig describes it
    FcCharSet* characters = nullptr;  // owned by the pattern
    FontFile file;
  };
  std::vector<Candidate> candidates_;
  std::unordered_map<char32_t, int> chosen_;
};

}  // namespace kf

#pragma once
// The fonts that draw what the page's own font lacks (Chinese, Japanese,
// emoji, other scripts): those fontconfig ranks next to it, asked in that
// order for each character.
#include <cairo.h>

#include <unordered_map>
#include <vector>

namespace kf {

class FallbackFonts {
 public:
  explicit FallbackFonts(const char* family);
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The face that has a glyph for `ch` (owned here), or null when no font
  // on the system has one.
  cairo_font_face_t* faceFor(char32_t ch);

 private:
  struct Candidate;
  std::vector<Candidate> candidates_;
  std::unordered_map<char32_t, cairo_font_face_t*> chosen_;
};

}  // namespace kf

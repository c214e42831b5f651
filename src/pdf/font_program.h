#pragma once
// A TrueType font as the PDF pages use it: the glyph of each character, its
// width and its outline, and the glyphs the document has used, of which the
// embedded subset is made.
#include <hb.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kf {

struct FontFile {
  std::string path;
  int index = 0;  // the face within a collection
  bool operator==(const FontFile&) const = default;
};

class FontProgram {
 public:
  // Null when the file is not a font with TrueType outlines.
  static std::unique_ptr<FontProgram> load(const FontFile& file);
  ~FontProgram();
  FontProgram(const FontProgram&) = delete;
  FontProgram& operator=(const FontProgram&) = delete;

  struct Glyph {
    uint32_t id = 0;       // 0 when the font has none for the character
    double advance = 0;    // how far it advances, in ems
  };
  // The glyph that draws `ch`.
  const Glyph& glyphOf(char32_t ch) {
    if (ch < common_.size() && common_[ch].advance >= 0) return common_[ch];
    return lookUp(ch);
  }
  // How far a glyph advances, in ems.
  double advance(uint32_t glyph) const;
  // Marks a glyph as used in the text, standing for `ch`.
  void use(uint32_t glyph, char32_t ch) {
    if (glyph >= glyphCount_ || used_[glyph]) return;
    used_[glyph] = ch ? ch : 0xFFFD;
    anyUsed_ = true;
  }
  // The glyph's outline as PDF path operators in font units, filled
  // with the nonzero rule.
  std::string outline(uint32_t glyph);

  bool anyUsed() const { return anyUsed_; }
  int unitsPerEm() const { return upem_; }
  unsigned glyphCount() const { return glyphCount_; }
  // The character each used glyph stands for (0 for one not used).
  const std::vector<char32_t>& usedGlyphs() const { return used_; }

  // The font program holding the used glyphs (at their own numbers),
  // ready to embed; empty when it could not be made.
  std::string subset() const;
  std::string postScriptName() const;
  struct Metrics {
    int ascent = 0, descent = 0, capHeight = 0;
    std::array<int, 4> box{};  // xMin yMin xMax yMax
    bool fixedPitch = false;
  };
  Metrics metrics() const;  // in font units

 private:
  FontProgram() = default;

  hb_blob_t* blob_ = nullptr;
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  int upem_ = 1000;
  unsigned glyphCount_ = 0;
  const Glyph& lookUp(char32_t ch);

  // Latin, Greek, box drawing and blocks; an advance below 0 until asked.
  std::array<Glyph, 0x2600> common_;
  std::unordered_map<char32_t, Glyph> rest_;
  mutable std::vector<float> advances_;  // by glyph, negative until asked
  std::vector<char32_t> used_;
  bool anyUsed_ = false;
};

}  // namespace kf

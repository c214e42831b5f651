/*
 * Writes one font of a PDF as linked objects: the Type0 font, its descendant, the descriptor, the
 * embedded subset and the maps from codes to glyphs and to Unicode. The tag, the widths and the
 * Unicode map are drawn from the glyphs recorded as used, so writeFontObjects belongs after the
 * text that uses the font. FontCodes chooses between plain two-byte codes equal to the glyph
 * number and a mix with one-byte codes, which needs an encoding map of its own.
 */
#include "pdf/font_objects.h"

#include <string>

namespace kf {

namespace {

// Writes exactly two digits a byte, high digit first, and drops higher bits: 0x41 in one byte is
// "41", in two "0041".
void appendHex(std::string& out, uint32_t value, int bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int shift = bytes * 8 - 4; shift >= 0; shift -= 4) out.push_back(digits[(value >> shift) & 0xF]);
}
void appendHex4(std::string& out, uint32_t value) { appendHex(out, value, 2); }

// In the mixed form the first byte tells the length: up to 7F it is a whole code, from 80 on it
// starts a two-byte one.
const char* codeSpace(const FontCodes& codes) {
  return codes.oneByte() ? "2 begincodespacerange\n<00> <7F>\n<8000> <FFFF>\nendcodespacerange\n"
                         : "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
}

// The opening of a CMap program: its name and kind, and the codes it reads.
std::string cmapBegin(const char* ordering, const char* name, int type, const FontCodes& codes) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (";
  map += ordering;
  map += ") /Supplement 0 >> def\n/CMapName /";
  map += name;
  map += " def\n/CMapType ";
  appendNumber(map, uint64_t(type));
  map += " def\n";
  map += codeSpace(codes);
  return map;
}
// The two closing "end" words match the two "begin" words at the start of cmapBegin.
constexpr const char* cmapEnd = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// Entries of a CMap in blocks of at most 100, as the format asks.
class CMapEntries {
 public:
  CMapEntries(std::string& out, const char* kind) : out_(out), kind_(kind) {}
  // Writes out the last, partly filled block. The object must therefore go out of scope before
  // more text is added to the map, hence the inner braces in its users.
  ~CMapEntries() { end(); }
  void add(const std::string& entry) {
    block_ += entry;
    if (++count_ == 100) end();
  }

 private:
  // The entries are collected first because a block opens with their number. An empty block is not
  // written at all.
  void end() {
    if (count_ == 0) return;
    appendNumber(out_, uint64_t(count_));
    out_ += std::string(" begin") + kind_ + "\n" + block_ + "end" + kind_ + "\n";
    block_.clear();
    count_ = 0;
  }
  std::string& out_;
  const char* kind_;
  std::string block_;
  int count_ = 0;
};

// The font's encoding: which glyph each code draws.
std::string encodingMap(FontProgram& font, const FontCodes& codes) {
  std::string map = cmapBegin("Identity", "Kestrafon-Text", 1, codes);
  {
    CMapEntries singles(map, "cidchar");
    for (char32_t c = 0; c < 128; ++c) {
      if (!codes.singles().test(c)) continue;
      std::string entry = "<";
      appendHex(entry, c, 1);
      entry += "> ";
      appendNumber(entry, uint64_t{font.glyphOf(c).id});
      entry += '\n';
      singles.add(entry);
    }
  }
  // Two-byte codes carry the glyph number in their low 15 bits: 8123 draws glyph 0x123.
  map += "1 begincidrange\n<8000> <FFFF> 0\nendcidrange\n";
  map += cmapEnd;
  return map;
}

void appendUtf16(std::string& out, char32_t ch) {
  if (ch < 0x10000) {
    appendHex4(out, ch);
  } else {
    // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which gives D83D and DE00.
    ch -= 0x10000;
    appendHex4(out, 0xD800 + (ch >> 10));
    appendHex4(out, 0xDC00 + (ch & 0x3FF));
  }
}

// Six capitals that name this subset of the font, as PDF asks of a subset.
std::string subsetTag(const FontProgram& font) {
  // The hash takes in the used glyph numbers in rising order, so the same set gives the same tag.
  // Six base-26 digits of it become the letters.
  uint64_t hash = 1469598103934665603ull;
  const auto& used = font.usedGlyphs();
  for (uint32_t g = 0; g < used.size(); ++g) {
    if (!used[g]) continue;
    hash = (hash ^ g) * 1099511628211ull;
  }
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(static_cast<char>('A' + hash % 26));
  return tag;
}

std::string toUnicodeMap(FontProgram& font, const FontCodes& codes) {
  std::string map = cmapBegin("UCS", "Adobe-Identity-UCS", 2, codes);
  {
    CMapEntries chars(map, "bfchar");
    auto add = [&](uint32_t code, int bytes, char32_t ch) {
      std::string entry = "<";
      appendHex(entry, code, bytes);
      entry += "> <";
      appendUtf16(entry, ch);
      entry += ">\n";
      chars.add(entry);
    };
    for (char32_t c = 0; c < 128; ++c)
      if (codes.singles().test(c)) add(c, 1, c);
    const auto& used = font.usedGlyphs();
    for (uint32_t g = 0; g < used.size(); ++g)
      if (used[g]) add(codes.oneByte() ? 0x8000 | g : g, 2, used[g]);
  }
  map += cmapEnd;
  return map;
}

// Groups neighbouring glyphs under the first one's number, in thousandths of the em. Glyphs 3, 4
// and 7 with advances 0.5, 0.6 and 0.25 give "[3 [500 600] 7 [250]]"; with no glyph used the
// result is "[]".
std::string widths(const FontProgram& font) {
  std::string w = "[";
  const auto& used = font.usedGlyphs();
  uint32_t next = ~0u;  // the glyph that would continue the current group
  for (uint32_t g = 0; g < used.size(); ++g) {
    if (!used[g]) continue;
    if (g != next) {
      if (next != ~0u) w += "] ";
      appendNumber(w, uint64_t{g});
      w += " [";
    } else {
      w += ' ';
    }
    appendNumber(w, font.advance(g) * 1000, 0);
    next = g + 1;
  }
  if (next != ~0u) w += ']';
  w += ']';
  return w;
}

}  // namespace

void writeFontObjects(PdfFile& file, uint32_t number, FontProgram& font, const FontCodes& codes) {
  // All numbers are taken first so that an object can refer to one written later. An encoding of 0
  // stands for none, as object 0 is never a usable one in a PDF.
  const uint32_t descendant = file.allocate(), descriptor = file.allocate(), program = file.allocate(),
                 toUnicode = file.allocate(), encoding = codes.oneByte() ? file.allocate() : 0;
  const std::string name = "/" + subsetTag(font) + "+" + font.postScriptName();
  // Font units become thousandths of the em: with 2048 units to the em, 1024 is written as 500.
  const double scale = 1000.0 / font.unitsPerEm();
  const FontProgram::Metrics m = font.metrics();
  auto ref = [](std::string& out, uint32_t n) {
    appendNumber(out, uint64_t{n});
    out += " 0 R";
  };

  std::string type0 = "<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding ";
  if (encoding) {
    ref(type0, encoding);
  } else {
    type0 += "/Identity-H";
  }
  type0 += " /DescendantFonts [";
  ref(type0, descendant);
  type0 += "] /ToUnicode ";
  ref(type0, toUnicode);
  type0 += " >>";
  file.object(number, type0);

  std::string cid = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
  ref(cid, descriptor);
  cid += " /CIDToGIDMap /Identity /W " + widths(font) + " >>";
  file.object(descendant, cid);

  std::string d = "<< /Type /FontDescriptor /FontName " + name + " /Flags ";
  appendNumber(d, uint64_t{m.fixedPitch ? 5u : 4u});  // symbolic, and fixed pitch where it is
  d += " /FontBBox [";
  for (int i = 0; i < 4; ++i) {
    if (i) d += ' ';
    appendNumber(d, m.box[i] * scale, 0);
  }
  d += "] /ItalicAngle 0 /Ascent ";
  appendNumber(d, m.ascent * scale, 0);
  d += " /Descent ";
  appendNumber(d, m.descent * scale, 0);
  d += " /CapHeight ";
  appendNumber(d, m.capHeight * scale, 0);
  d += " /StemV 80 /FontFile2 ";
  ref(d, program);
  d += " >>";
  file.object(descriptor, d);

  const std::string bytes = font.subset();
  std::string programEntries = " /Length1 ";
  appendNumber(programEntries, uint64_t{bytes.size()});
  file.stream(program, programEntries, bytes);
  file.stream(toUnicode, "", toUnicodeMap(font, codes));
  // The CMapName here has to match the name encodingMap writes inside the map itself.
  if (encoding)
    file.stream(encoding,
                " /Type /CMap /CMapName /Kestrafon-Text"
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
                encodingMap(font, codes));
}

}  // namespace kf

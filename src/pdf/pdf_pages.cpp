#include "pdf/pdf_pages.h"

#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdf/fallback_fonts.h"
#include "pdf/font_objects.h"
#include "pdf/font_program.h"
#include "pdf/pdf_file.h"

namespace kf {

namespace {

constexpr const char* fontFamily = "DejaVu Sans Mono";
constexpr float picaPitch = 7.2f;  // the width of a character at 10 per inch
constexpr float underlineDrop = 1.8f, underlineWidth = 0.6f;
// A bold made from the regular weight where no bold font is installed:
// its outlines are stroked as well as filled, this wide.
constexpr const char* madeBoldStroke = "0.35 w";
// Pages are gathered under page-tree nodes of this many each, so that a
// reader finds a page without scanning one list of them all.
constexpr size_t pagesPerNode = 512;

// How one struck character is drawn: which font, which of its glyphs, and
// how wide its text matrix is, so that the glyph fills its cells.
struct Drawn {
  int font = -1;
  uint32_t glyph = 0;
  double advance = 0;   // in ems
  double width = 0;     // horizontal scale of the text matrix
  bool madeBold = false;
};

void appendReference(std::string& out, uint32_t number) {
  appendNumber(out, uint64_t{number});
  out += " 0 R";
}

}  // namespace

struct PdfPages::Impl {
  explicit Impl(PdfFile::Writer write) : file(std::move(write)) {}

  PdfFile file;
  Paper paper;
  Placement place;
  uint32_t catalog = 0, pageTree = 0, resources = 0, info = 0;

  struct Font {
    std::unique_ptr<FontProgram> program;
    FontCodes codes;
    uint32_t number = 0;  // its object, given when first used
  };
  std::vector<Font> fonts;
  int regular = -1, bold = -1;  // bold is -1 where the regular one is made bold
  FallbackFonts fallback{fontFamily};
  std::unordered_map<int, int> fallbackFont;  // fallback number to font, -1 when it does not load
  double em = 12;  // the em size at which one advance of the regular font is a pica cell

  std::unordered_map<uint64_t, std::string> outlines;  // by font and glyph

  // The page tree: the node now filling, and those before it.
  uint32_t node = 0;
  std::vector<uint32_t> nodeKids, nodes;
  uint64_t pageCount = 0;

  std::string content;

  int load(const FontFile& where) {
    std::unique_ptr<FontProgram> program = FontProgram::load(where);
    if (!program) return -1;
    const unsigned glyphs = program->glyphCount();
    fonts.push_back({std::move(program), FontCodes(glyphs), 0});
    return static_cast<int>(fonts.size()) - 1;
  }

  int fallbackFor(char32_t ch) {
    const int candidate = fallback.fontFor(ch);
    if (candidate < 0) return -1;
    auto found = fallbackFont.find(candidate);
    if (found != fallbackFont.end()) return found->second;
    const int font = load(fallback.file(candidate));
    fallbackFont.emplace(candidate, font);
    return font;
  }

  // The last drawing of each byte-sized character in each weight, with the
  // pitch and cells it was worked out for: most text is these.
  struct Recent {
    Drawn drawn;
    float pitch = -1;
    uint8_t cells = 0;
  };
  std::array<Recent, 512> recent;

  bool resolve(const StruckGlyph& g, Drawn& d) {
    const bool heavy = (g.style & (strikeStyle::bold | strikeStyle::overstrike | strikeStyle::doubleStrike)) != 0;
    Recent* r = g.ch < 256 ? &recent[g.ch + (heavy ? 256 : 0)] : nullptr;
    if (r && r->pitch == g.pitch && r->cells == g.cells) {
      d = r->drawn;
      return true;
    }
    if (!lookUpDrawing(g, heavy, d)) return false;
    if (r) *r = {d, g.pitch, g.cells};
    return true;
  }

  bool lookUpDrawing(const StruckGlyph& g, bool heavy, Drawn& d) {
    d.font = heavy && bold >= 0 ? bold : regular;
    d.madeBold = heavy && bold < 0;
    const FontProgram::Glyph* glyph =
        d.font >= 0 ? &fonts[static_cast<size_t>(d.font)].program->glyphOf(g.ch) : nullptr;
    if (!glyph || glyph->id == 0) {
      d.font = fallbackFor(g.ch);
      if (d.font < 0) return false;
      glyph = &fonts[static_cast<size_t>(d.font)].program->glyphOf(g.ch);
      if (glyph->id == 0) return false;
    }
    d.glyph = glyph->id;
    d.advance = glyph->advance;
    // The regular font at the page's em fills a cell of its pitch; a glyph
    // of another width is set to fill its cells, so that a reader sees
    // the characters of a word together.
    const double cells = static_cast<double>(g.pitch) * g.cells * place.scale;
    d.width = em * place.scale * g.pitch / picaPitch;
    if (d.advance > 0 && std::abs(d.advance * d.width - cells) > 0.01 * cells) d.width = cells / d.advance;
    return true;
  }

  uint32_t fontNumber(int font) {
    Font& f = fonts[static_cast<size_t>(font)];
    if (f.number == 0) f.number = file.allocate();
    return f.number;
  }

  double pdfX(const StruckGlyph& g) const { return place.left + g.x * place.scale; }
  double pdfY(float top, float squeeze) const { return paper.height - (place.top + top * squeeze * place.scale); }

  void putCode(uint32_t code, int size) {
    if (size == 1 && code != '(' && code != ')' && code != '\\') {
      content.push_back(static_cast<char>(code));
      return;
    }
    char bytes[4];
    int n = 0;
    for (int i = size - 1; i >= 0; --i) {
      const char b = static_cast<char>((code >> (8 * i)) & 0xFF);
      if (b == '(' || b == ')' || b == '\\') {
        bytes[n++] = '\\';
        bytes[n++] = b;
      } else if (b == '\r' || b == '\n') {
        bytes[n++] = '\\';
        bytes[n++] = b == '\r' ? 'r' : 'n';
      } else {
        bytes[n++] = b;
      }
    }
    content.append(bytes, static_cast<size_t>(n));
  }

  // Appends `value` as written with `decimals` places, and gives it back.
  double putRounded(double value, int decimals) {
    const double unit = decimals == 2 ? 100 : 1000;
    const double rounded = std::round(value * unit) / unit;
    appendNumber(content, rounded, decimals);
    return rounded;
  }

  // Appends the matrix "a 0 0 d x y", and gives back x and y as written.
  std::pair<double, double> putMatrix(double a, double d, double x, double y) {
    appendNumber(content, a);
    content += " 0 0 ";
    appendNumber(content, d);
    content += ' ';
    const double writtenX = putRounded(x, 2);
    content += ' ';
    return {writtenX, putRounded(y, 2)};
  }

  // The text of the page, each character once, in runs of one font and
  // width along a line. A run that keeps the text matrix's scale moves to
  // its place from the start of the run before (Td); others set the whole
  // matrix (Tm).
  void putText(const PrintedPage& page) {
    const double height = em * place.scale * page.lineSqueeze;
    content += "BT\n";
    int font = -1;
    bool madeBold = false, open = false, haveMatrix = false;
    double matrixWidth = 0, lineX = 0, lineY = 0, runY = 0, nextX = 0;
    // Blanks go out between the words of a line, never ahead of its first
    // one: a reader places a line by where its text begins.
    float lineBaseline = -1;
    bool lineHasText = false;
    Drawn d;
    for (const StruckGlyph& g : page.glyphs) {
      if (g.style & strikeStyle::inkOnly) continue;
      if (g.baseline != lineBaseline) {
        lineBaseline = g.baseline;
        lineHasText = false;
      }
      if (g.ch == U' ' && !lineHasText) continue;
      lineHasText = true;
      if (!resolve(g, d)) continue;
      Font& f = fonts[static_cast<size_t>(d.font)];
      f.program->use(d.glyph, g.ch);
      const double x = pdfX(g), y = pdfY(g.baseline, page.lineSqueeze);
      if (!open || d.font != font || d.madeBold != madeBold || d.width != matrixWidth || y != runY ||
          std::abs(x - nextX) > 0.01) {
        if (open) content += ") Tj\n";
        if (d.font != font) {
          content += "/F";
          appendNumber(content, uint64_t(d.font));
          content += " 1 Tf\n";
          fontNumber(d.font);
          font = d.font;
        }
        if (d.madeBold != madeBold) {
          content += d.madeBold ? "2 Tr " : "0 Tr ";
          if (d.madeBold) content += madeBoldStroke, content += '\n';
          madeBold = d.madeBold;
        }
        if (haveMatrix && d.width == matrixWidth) {
          lineX += putRounded((x - lineX) / d.width, 3) * d.width;
          content += ' ';
          lineY += putRounded((y - lineY) / height, 3) * height;
          content += " Td (";
        } else {
          std::tie(lineX, lineY) = putMatrix(d.width, height, x, y);
          content += " Tm (";
          haveMatrix = true;
          matrixWidth = d.width;
        }
        open = true;
        runY = y;
        nextX = x;
      }
      int size = 2;
      const uint32_t code = f.codes.code(g.ch, d.glyph, size);
      putCode(code, size);
      nextX += d.advance * d.width;
    }
    if (open) content += ") Tj\n";
    content += "ET\n";
  }

  // What lies under another character is seen but not read: its glyphs
  // go on the page as outlines, not as text.
  void putInk(const PrintedPage& page) {
    const double height = em * place.scale * page.lineSqueeze;
    Drawn d;
    for (const StruckGlyph& g : page.glyphs) {
      if ((g.style & strikeStyle::inkOnly) == 0 || !resolve(g, d)) continue;
      FontProgram& program = *fonts[static_cast<size_t>(d.font)].program;
      const uint64_t key = (static_cast<uint64_t>(d.font) << 32) | d.glyph;
      auto found = outlines.find(key);
      if (found == outlines.end()) found = outlines.emplace(key, program.outline(d.glyph)).first;
      if (found->second.empty()) continue;
      content += "q ";
      putMatrix(d.width / program.unitsPerEm(), height / program.unitsPerEm(), pdfX(g),
                pdfY(g.baseline, page.lineSqueeze));
      content += " cm\n";
      content += found->second;
      content += "f Q\n";
    }
  }

  void putUnderlines(const PrintedPage& page) {
    bool any = false;
    for (const StruckGlyph& g : page.glyphs) {
      if ((g.style & strikeStyle::underline) == 0 || (g.style & strikeStyle::inkOnly) != 0) continue;
      const double thickness = underlineWidth * page.lineSqueeze * place.scale;
      appendNumber(content, pdfX(g), 2);
      content += ' ';
      appendNumber(content, pdfY(g.baseline + underlineDrop, page.lineSqueeze) - thickness, 2);
      content += ' ';
      appendNumber(content, static_cast<double>(g.pitch) * g.cells * place.scale, 2);
      content += ' ';
      appendNumber(content, thickness, 2);
      content += " re\n";
      any = true;
    }
    if (any) content += "f\n";
  }

  void closeNode() {
    if (nodeKids.empty()) return;
    std::string body = "<< /Type /Pages /Parent ";
    appendReference(body, pageTree);
    body += " /Kids [";
    for (uint32_t kid : nodeKids) {
      appendReference(body, kid);
      body += ' ';
    }
    body += "] /Count ";
    appendNumber(body, uint64_t{nodeKids.size()});
    body += " >>";
    file.object(node, body);
    nodes.push_back(node);
    nodeKids.clear();
  }
};

PdfPages::PdfPages(const Paper& paper, Writer write) : impl_(std::make_unique<Impl>(std::move(write))) {
  Impl& m = *impl_;
  m.paper = paper;
  m.place = placePrintArea(paper);
  m.catalog = m.file.allocate();
  m.pageTree = m.file.allocate();
  m.resources = m.file.allocate();
  m.info = m.file.allocate();
  if (const std::optional<FontFile> regular = matchFontFile(fontFamily, false)) m.regular = m.load(*regular);
  if (const std::optional<FontFile> bold = matchFontFile(fontFamily, true); bold && m.regular >= 0)
    m.bold = m.load(*bold);
  // Size the font so that one advance is exactly a pica cell.
  if (m.regular >= 0) {
    FontProgram& program = *m.fonts[static_cast<size_t>(m.regular)].program;
    const double advance = program.glyphOf(U'M').advance;
    if (advance > 0) m.em = picaPitch / advance;
  }
}

PdfPages::~PdfPages() = default;

bool PdfPages::failed() const { return impl_->file.failed(); }

void PdfPages::page(const PrintedPage& page) {
  Impl& m = *impl_;
  if (m.file.failed()) return;
  m.content.clear();
  m.putText(page);
  if (page.styles & strikeStyle::inkOnly) m.putInk(page);
  if (page.styles & strikeStyle::underline) m.putUnderlines(page);

  if (m.nodeKids.empty()) m.node = m.file.allocate();
  const uint32_t contents = m.file.allocate(), pageObject = m.file.allocate();
  m.file.stream(contents, "", m.content);
  std::string body = "<< /Type /Page /Parent ";
  appendReference(body, m.node);
  body += " /Resources ";
  appendReference(body, m.resources);
  body += " /Contents ";
  appendReference(body, contents);
  body += " >>";
  m.file.object(pageObject, body);
  m.nodeKids.push_back(pageObject);
  ++m.pageCount;
  if (m.nodeKids.size() == pagesPerNode) m.closeNode();
}

bool PdfPages::finish() {
  Impl& m = *impl_;
  m.closeNode();
  std::string body = "<< /Type /Pages /Kids [";
  for (uint32_t node : m.nodes) {
    appendReference(body, node);
    body += ' ';
  }
  body += "] /Count ";
  appendNumber(body, m.pageCount);
  body += " /MediaBox [0 0 ";
  appendNumber(body, m.paper.width, 2);
  body += ' ';
  appendNumber(body, m.paper.height, 2);
  body += "] >>";
  m.file.object(m.pageTree, body);

  body = "<< /Font <<";
  for (size_t i = 0; i < m.fonts.size(); ++i) {
    if (m.fonts[i].number == 0) continue;
    body += " /F";
    appendNumber(body, uint64_t{i});
    body += ' ';
    appendReference(body, m.fonts[i].number);
  }
  body += " >> >>";
  m.file.object(m.resources, body);
  for (Impl::Font& font : m.fonts)
    if (font.number != 0) writeFontObjects(m.file, font.number, *font.program, font.codes);

  body = "<< /Type /Catalog /Pages ";
  appendReference(body, m.pageTree);
  body += " >>";
  m.file.object(m.catalog, body);
  m.file.object(m.info, "<< /Creator (Kestrafon) /Producer (Kestrafon) >>");
  return m.file.finish(m.catalog, m.info);
}

}  // namespace kf

#include "pdf/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <malloc.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdf/fallback_fonts.h"

namespace kf {

namespace {

constexpr const char* fontFamily = "DejaVu Sans Mono";
constexpr float picaPitch = 7.2f;      // the width of a character at 10 per inch
constexpr float underlineDrop = 1.8f, underlineWidth = 0.6f;
constexpr unsigned long noGlyph = ~0ul;
constexpr int mallocKeepBytes = 32 << 20;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// One weight of the font at one pitch, with its glyph numbers looked up
// once per character.
struct FontAtPitch {
  cairo_scaled_font_t* font = nullptr;
  std::array<unsigned long, 0x2600> common;  // Latin, Greek, box drawing and blocks
  std::unordered_map<char32_t, unsigned long> rest;

  FontAtPitch() { common.fill(unknown); }

  unsigned long glyphOf(char32_t c) {
    if (c < common.size()) {
      if (common[c] == unknown) common[c] = lookUp(c);
      return common[c];
    }
    auto found = rest.find(c);
    if (found != rest.end()) return found->second;
    return rest.emplace(c, lookUp(c)).first->second;
  }

 private:
  static constexpr unsigned long unknown = ~0ul - 1;

  unsigned long lookUp(char32_t c) const {
    std::string text;
    appendUtf8(text, c);
    cairo_glyph_t* list = nullptr;
    int count = 0;
    unsigned long index = noGlyph;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()), &list, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1 && list[0].index != 0)  // glyph 0 stands for one the font lacks
      index = list[0].index;
    cairo_glyph_free(list);
    return index;
  }
};

}  // namespace

struct PdfPages::Impl {
  Paper paper;
  Placement place;
  Writer write;
  bool writeFailed = false;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::array<cairo_font_face_t*, 2> faces{};  // regular, bold
  FallbackFonts fallback{fontFamily};
  double fontSize = 12;  // em size at which one advance is a pica cell
  // By face, pitch and squeeze; nodes stay put, so pointers to them last.
  std::unordered_map<uint64_t, FontAtPitch> fonts;
  FontAtPitch* lastFont = nullptr;
  bool lastHeavy = false;
  float lastPitch = 0, lastSqueeze = 0;

  // The run being gathered for one show call. The font's own character map
  // tells a reader which character each glyph is, so the text stays text.
  std::vector<cairo_glyph_t> glyphs;

  static cairo_status_t writeOut(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Impl*>(closure);
    if (self->writeFailed || !self->write(data, length)) {
      self->writeFailed = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  FontAtPitch& fontAt(cairo_font_face_t* face, float pitch, float squeeze, float stretch = 1) {
    const uint64_t key = (reinterpret_cast<uintptr_t>(face) << 32) ^
                         (static_cast<uint64_t>(pitch * 100 + 0.5f) << 20) ^
                         (static_cast<uint64_t>(stretch * 100 + 0.5f) << 12) ^
                         static_cast<uint64_t>(squeeze * 4000 + 0.5f);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    cairo_matrix_t matrix, identity;
    // The page is drawn in sheet units, so the font carries the placement's
    // scale, and the squeeze of a sheet whose lines are set closer.
    const double size = fontSize * place.scale;
    cairo_matrix_init_scale(&matrix, size * pitch / picaPitch * stretch, size * squeeze);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    FontAtPitch& f = fonts[key];
    f.font = cairo_scaled_font_create(face, &matrix, &identity, options);
    cairo_font_options_destroy(options);
    return f;
  }

  // The font and glyph that draw `g`: the page's font, else a fallback.
  FontAtPitch* fontOf(const StruckGlyph& g, float squeeze, unsigned long& index) {
    const bool heavy = (g.style & (strikeStyle::bold | strikeStyle::overstrike | strikeStyle::doubleStrike)) != 0;
    // Most glyphs share the font of the one before.
    if (!lastFont || heavy != lastHeavy || g.pitch != lastPitch || squeeze != lastSqueeze) {
      lastFont = &fontAt(faces[heavy ? 1 : 0], g.pitch, squeeze);
      lastHeavy = heavy;
      lastPitch = g.pitch;
      lastSqueeze = squeeze;
    }
    FontAtPitch* font = lastFont;
    index = font->glyphOf(g.ch);
    if (index != noGlyph) return font;
    cairo_font_face_t* other = fallback.faceFor(g.ch);
    if (!other) return nullptr;
    font = &fontAt(other, g.pitch, squeeze);
    index = font->glyphOf(g.ch);
    if (index == noGlyph) return nullptr;
    // Another font's glyphs have widths of their own: each is set to fill
    // its cells, so that a reader sees the characters of a word together.
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font->font, &glyph, 1, &extents);
    const double cells = static_cast<double>(g.pitch) * g.cells * place.scale;
    if (extents.x_advance > 0 && std::abs(extents.x_advance - cells) > 0.01 * cells) {
      const float stretch = std::round(static_cast<float>(cells / extents.x_advance) * 100) / 100;
      font = &fontAt(other, g.pitch, squeeze, stretch);
      index = font->glyphOf(g.ch);
    }
    return index == noGlyph ? nullptr : font;
  }

  void flushRun(FontAtPitch& font, bool inkOnly) {
    if (glyphs.empty()) return;
    cairo_set_scaled_font(cr, font.font);
    if (inkOnly) {
      // Outlines, not text: what lies under another character is seen but
      // not read.
      cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
      cairo_fill(cr);
    } else {
      cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    glyphs.clear();
  }
};

PdfPages::PdfPages(const Paper& paper, Writer write) : impl_(std::make_unique<Impl>()) {
  // cairo takes and frees a few hundred KiB (its compressor's state, the
  // page's record) for every page. Left to its defaults, the C library gives
  // that memory back to the kernel each time and faults it in again on the
  // next page; kept, the peak is the same and the system time is gone.
  mallopt(M_MMAP_THRESHOLD, mallocKeepBytes);
  mallopt(M_TRIM_THRESHOLD, mallocKeepBytes);
  Impl& m = *impl_;
  m.paper = paper;
  m.place = placePrintArea(paper);
  m.write = std::move(write);
  m.surface = cairo_pdf_surface_create_for_stream(&Impl::writeOut, &m, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(m.surface, CAIRO_PDF_METADATA_CREATOR, "Kestrafon");
  m.cr = cairo_create(m.surface);
  m.faces[0] = cairo_toy_font_face_create(fontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  m.faces[1] = cairo_toy_font_face_create(fontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // Size the font so that one advance is exactly a pica cell.
  cairo_set_font_face(m.cr, m.faces[0]);
  cairo_set_font_size(m.cr, 1);
  cairo_text_extents_t extents;
  cairo_text_extents(m.cr, "M", &extents);
  if (extents.x_advance > 0) m.fontSize = picaPitch / extents.x_advance;
}

PdfPages::~PdfPages() {
  Impl& m = *impl_;
  for (auto& [key, f] : m.fonts) cairo_scaled_font_destroy(f.font);
  for (cairo_font_face_t* face : m.faces) cairo_font_face_destroy(face);
  if (m.cr) cairo_destroy(m.cr);
  if (m.surface) cairo_surface_destroy(m.surface);
}

bool PdfPages::failed() const { return impl_->writeFailed; }

void PdfPages::page(const PrintedPage& page) {
  Impl& m = *impl_;
  if (m.writeFailed || !m.cr) return;
  cairo_t* cr = m.cr;
  // Positions are worked out here in sheet units, so that cairo has no
  // transformation to apply to each glyph.
  const Placement& at = m.place;
  const float squeeze = page.lineSqueeze;
  cairo_set_source_rgb(cr, 0, 0, 0);

  // The text in one pass, each character once, in runs of one font; then
  // the ink of characters struck over by others, as outlines.
  auto strikeAll = [&](bool inkOnly) {
    FontAtPitch* current = nullptr;
    // Blanks go out between the words of a line, never ahead of its first
    // one: a reader places a line by where its text begins.
    float lineBaseline = -1;
    bool lineHasText = false;
    for (const StruckGlyph& g : page.glyphs) {
      if (((g.style & strikeStyle::inkOnly) != 0) != inkOnly) continue;
      if (g.baseline != lineBaseline) {
        lineBaseline = g.baseline;
        lineHasText = false;
      }
      if (g.ch == U' ' && !lineHasText) continue;
      lineHasText = true;
      unsigned long index = noGlyph;
      FontAtPitch* font = m.fontOf(g, squeeze, index);
      if (!font) continue;
      if (font != current) {
        if (current) m.flushRun(*current, inkOnly);
        current = font;
      }
      m.glyphs.push_back({index, at.left + g.x * at.scale, at.top + g.baseline * squeeze * at.scale});
    }
    if (current) m.flushRun(*current, inkOnly);
  };
  strikeAll(false);
  if (page.styles & strikeStyle::inkOnly) strikeAll(true);

  bool underlined = false;
  for (const StruckGlyph& g : page.glyphs) {
    if ((page.styles & strikeStyle::underline) == 0) break;
    if ((g.style & strikeStyle::underline) == 0 || (g.style & strikeStyle::inkOnly) != 0) continue;
    cairo_rectangle(cr, at.left + g.x * at.scale, at.top + (g.baseline + underlineDrop) * squeeze * at.scale,
                    g.pitch * g.cells * at.scale, underlineWidth * squeeze * at.scale);
    underlined = true;
  }
  if (underlined) cairo_fill(cr);

  cairo_show_page(cr);
}

bool PdfPages::finish() {
  Impl& m = *impl_;
  if (m.cr) {
    cairo_destroy(m.cr);
    m.cr = nullptr;
  }
  cairo_surface_finish(m.surface);
  const bool ok = cairo_surface_status(m.surface) == CAIRO_STATUS_SUCCESS && !m.writeFailed;
  return ok;
}

}  // namespace kf

// cairo compresses the content of every page at zlib's default level, which
// is about a fifth of the time of a PDF job; at the fastest level the job is
// a sixth quicker and its file some 6% larger. cairo has no setting for it,
// so the program defines the zlib entry that cairo's compressor opens with:
// the dynamic linker finds the program's definition before the library's,
// and it asks zlib for the fastest level. Nothing else in the program
// compresses.
extern "C" int deflateInit_(z_streamp stream, int /*level*/, const char* version, int streamSize) {
  return deflateInit2_(stream, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, streamSize);
}

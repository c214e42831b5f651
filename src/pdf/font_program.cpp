/*
 * Reads a TrueType font through HarfBuzz and answers what a PDF needs of it: glyph numbers,
 * advances, outlines as path operators, metrics and a subset to embed. load builds the blob, face
 * and font in turn; after that, glyphs and advances are looked up on first demand and kept, with
 * lookUp going through advance so that both share one cache. The text layout marks glyphs in used_
 * as it goes, and subset reads those marks, so it has to run after the last glyph has been marked.
 */
#include "pdf/font_program.h"

#include <hb-ot.h>
#include <hb-subset.h>

#include "pdf/pdf_file.h"

namespace kf {

namespace {

constexpr hb_tag_t glyfTag = HB_TAG('g', 'l', 'y', 'f'), headTag = HB_TAG('h', 'e', 'a', 'd'),
                   postTag = HB_TAG('p', 'o', 's', 't');

// A big-endian field of a font table, or 0 past its end.
int32_t field(hb_blob_t* table, unsigned offset, unsigned size, bool isSigned) {
  unsigned length = 0;
  const auto* data = reinterpret_cast<const uint8_t*>(hb_blob_get_data(table, &length));
  // A table the font lacks comes as an empty blob, so this length test makes its fields 0 too.
  if (!data || offset + size > length) return 0;
  uint32_t value = 0;
  for (unsigned i = 0; i < size; ++i) value = (value << 8) | data[offset + i];
  // Only two-byte fields are sign-extended: 0xFF38 becomes -200, not 65336.
  if (isSigned && size == 2) return static_cast<int16_t>(value);
  return static_cast<int32_t>(value);
}

// Outline drawing: PDF path operators, in font units.
struct PathText {
  std::string ops;
  // Needed because PDF curves are cubic: turning a quadratic into one takes the point where the
  // curve starts, which HarfBuzz's callback arguments are not read for here.
  float x = 0, y = 0;  // the current point
  void point(float px, float py) {
    // Rounding to a tenth of a unit touches the text alone; x and y keep the exact values, so
    // errors do not add up along a path.
    appendNumber(ops, px, 1);
    ops.push_back(' ');
    appendNumber(ops, py, 1);
    ops.push_back(' ');
  }
};

// Built on the first call and shared by later ones. The callbacks hold no state of their own: they
// reach the PathText through the data pointer that outline passes in.
hb_draw_funcs_t* pathFuncs() {
  static hb_draw_funcs_t* funcs = [] {
    hb_draw_funcs_t* f = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(
        f,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
          auto* p = static_cast<PathText*>(data);
          p->point(x, y);
          p->ops += "m ";
          p->x = x, p->y = y;
        },
        nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(
        f,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
          auto* p = static_cast<PathText*>(data);
          p->point(x, y);
          p->ops += "l ";
          p->x = x, p->y = y;
        },
        nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(
        f,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
          // A quadratic curve is the cubic with control points two thirds
          // of the way to its one control point.
          auto* p = static_cast<PathText*>(data);
          // From (0, 0) by way of (30, 60) to (60, 0), the cubic's control points come out as (20,
          // 40) and (40, 40).
          p->point(p->x + 2 * (cx - p->x) / 3, p->y + 2 * (cy - p->y) / 3);
          p->point(x + 2 * (cx - x) / 3, y + 2 * (cy - y) / 3);
          p->point(x, y);
          p->ops += "c ";
          p->x = x, p->y = y;
        },
        nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(
        f,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
           float y, void*) {
          auto* p = static_cast<PathText*>(data);
          p->point(c1x, c1y);
          p->point(c2x, c2y);
          p->point(x, y);
          p->ops += "c ";
          p->x = x, p->y = y;
        },
        nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(
        f, [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { static_cast<PathText*>(data)->ops += "h "; },
        nullptr, nullptr);
    hb_draw_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

}  // namespace

std::unique_ptr<FontProgram> FontProgram::load(const FontFile& file) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
  if (!blob) return nullptr;
  std::unique_ptr<FontProgram> font(new FontProgram());
  font->blob_ = blob;
  font->face_ = hb_face_create(blob, static_cast<unsigned>(file.index));
  hb_blob_t* glyf = hb_face_reference_table(font->face_, glyfTag);
  // HarfBuzz makes a face even from a file that is no font, so the presence of a glyf table
  // decides. A font with only CFF outlines has none and is turned down as well.
  const bool outlines = hb_blob_get_length(glyf) > 0;
  hb_blob_destroy(glyf);
  font->glyphCount_ = hb_face_get_glyph_count(font->face_);
  // Dropping `font` here runs the destructor, which releases the blob and the face and skips
  // font_, still null.
  if (!outlines || font->glyphCount_ == 0) return nullptr;
  font->font_ = hb_font_create(font->face_);
  font->upem_ = static_cast<int>(hb_face_get_upem(font->face_));
  // With the scale equal to the em size, HarfBuzz gives advances, extents and outlines in font
  // units.
  hb_font_set_scale(font->font_, font->upem_, font->upem_);
  // The advance of -1 marks an entry as not looked up yet. A default Glyph has advance 0, which
  // glyphOf would take for a finished answer.
  font->common_.fill(Glyph{0, -1});
  font->advances_.assign(font->glyphCount_, -1);
  font->used_.assign(font->glyphCount_, 0);
  return font;
}

FontProgram::~FontProgram() {
  if (font_) hb_font_destroy(font_);
  if (face_) hb_face_destroy(face_);
  if (blob_) hb_blob_destroy(blob_);
}

// The slow path of glyphOf. Misses are kept like hits: glyph 0 with advance 0 is not negative, so
// a missing character in common_ is not searched for again.
const FontProgram::Glyph& FontProgram::lookUp(char32_t ch) {
  auto find = [&] {
    hb_codepoint_t id = 0;
    if (!hb_font_get_nominal_glyph(font_, ch, &id) || id >= glyphCount_) id = 0;
    return Glyph{id, id ? advance(id) : 0};
  };
  if (ch < common_.size()) return common_[ch] = find();
  // Characters from 0x2600 up go in the map. Growing it does not move its elements, so references
  // handed out earlier stay valid.
  auto found = rest_.find(ch);
  if (found != rest_.end()) return found->second;
  return rest_.emplace(ch, find()).first->second;
}

double FontProgram::advance(uint32_t glyph) const {
  if (glyph >= glyphCount_) return 0;
  if (advances_[glyph] < 0) advances_[glyph] = static_cast<float>(hb_font_get_glyph_h_advance(font_, glyph));
  // The cache holds font units and the result is in ems: 1233 units in a font of 2048 to the em
  // give about 0.602.
  return advances_[glyph] / upem_;
}

// A glyph without contours, such as a blank, gives an empty string.
std::string FontProgram::outline(uint32_t glyph) {
  PathText path;
  hb_font_get_glyph_shape(font_, glyph, pathFuncs(), &path);
  return path.ops;
}

std::string FontProgram::subset() const {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) return {};
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  // Glyph 0, the one for missing characters, goes in whether or not it was marked.
  hb_set_add(glyphs, 0);
  for (uint32_t g = 0; g < glyphCount_; ++g)
    if (used_[g]) hb_set_add(glyphs, g);
  // The glyphs keep their numbers, so the page text needs no renumbering;
  // hinting is of no use to a page that is scaled at will.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  hb_face_t* subsetFace = hb_subset_or_fail(face_, input);
  hb_subset_input_destroy(input);
  // Should the subset fail, the whole font goes in.
  hb_blob_t* program = hb_face_reference_blob(subsetFace ? subsetFace : face_);
  unsigned length = 0;
  const char* data = hb_blob_get_data(program, &length);
  // Copied before the blob is released, because `data` points into it.
  std::string bytes(data ? data : "", data ? length : 0);
  hb_blob_destroy(program);
  if (subsetFace) hb_face_destroy(subsetFace);
  return bytes;
}

std::string FontProgram::postScriptName() const {
  char name[128];
  // Goes in as the capacity of `name` and comes back as the length written, so a longer name is
  // cut to fit.
  unsigned size = sizeof name;
  hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
  std::string out;
  // A PDF name: printable ASCII without delimiters.
  for (unsigned i = 0; i < size && name[i]; ++i) {
    const char c = name[i];
    // "My Font(1)" becomes "MyFont1". Bytes above 127 drop out whether char is signed or not: as
    // negative values they fail the first test, as large ones the second.
    if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos) out.push_back(c);
  }
  return out.empty() ? "Font" : out;
}

FontProgram::Metrics FontProgram::metrics() const {
  Metrics m;
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(font_, &extents)) {
    m.ascent = extents.ascender;
    m.descent = extents.descender;
  }
  hb_position_t cap = 0;
  // A font that states no capital height gets the ascent instead, which is why the extents are
  // read first.
  m.capHeight = hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) ? cap : m.ascent;
  hb_blob_t* head = hb_face_reference_table(face_, headTag);
  // The bounding box is four signed 16-bit values from byte 36 of the head table on; i = 2 reads
  // xMax at byte 40.
  for (unsigned i = 0; i < 4; ++i) m.box[i] = field(head, 36 + 2 * i, 2, true);
  hb_blob_destroy(head);
  hb_blob_t* post = hb_face_reference_table(face_, postTag);
  // A nonzero 32-bit value at byte 12 of the post table means fixed pitch; without the table the
  // field reads 0 and the font counts as proportional.
  m.fixedPitch = field(post, 12, 4, false) != 0;
  hb_blob_destroy(post);
  return m;
}

}  // namespace kf

// The software printer and the PDF it writes, for a fuzzed printer stream
// (text, controls, ESC sequences, code page 437 or UTF-8 text, switched at
// points the input gives):
// - the stream fed whole and fed in pieces cut where the input says gives
//   the same sheets with the same glyphs at the same places, also when the
//   sender says where its pages end (at every other cut);
// - every glyph lies inside the print area: from the left edge to the
//   print width, on a line that starts on the sheet once a sheet of more
//   lines than its form has them set closer;
// - a stream of a few sheets, through the PDF renderer of a job into
//   memory, is a whole PDF document (from "%PDF-" to "%%EOF") of as many
//   pages as the printer gave sheets, and the renderer reports no failure;
//   with a destination that refuses some write the document fails and
//   nothing more is offered to it.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pdf/paper.h"
#include "pdf/pdf_job_renderer.h"
#include "pdf/printer_emulator.h"

namespace {

using kf::PrintedPage;
using kf::PrinterEmulator;
using kf::StruckGlyph;

constexpr size_t streamLimit = 16384;
constexpr size_t pdfSheetLimit = 4;
constexpr float sheetHeight = 11 * PrinterEmulator::pointsPerInch;
constexpr float baselineOffset = 9;
constexpr float slack = 0.01f;

struct Sheets : kf::PageSink {
  std::vector<PrintedPage> pages;
  void page(const PrintedPage& p) override { pages.push_back(p); }
};

bool sameGlyph(const StruckGlyph& a, const StruckGlyph& b) {
  return a.x == b.x && a.baseline == b.baseline && a.pitch == b.pitch && a.ch == b.ch && a.style == b.style;
}

bool samePages(const std::vector<PrintedPage>& a, const std::vector<PrintedPage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].lineHeight != b[i].lineHeight || a[i].styles != b[i].styles) return false;
    if (!std::equal(a[i].glyphs.begin(), a[i].glyphs.end(), b[i].glyphs.begin(), b[i].glyphs.end(), sameGlyph))
      return false;
  }
  return true;
}

// Where the sender's pages end (sorted), and how to tell the printer.
struct PageEnds {
  std::vector<size_t> at;
  std::function<void()> tell;
};

// Feeds `stream` to anything with take/textIsUtf8-like calls: the encoding
// switches at `switches` (it starts as `utf8`), the pages end at `ends`,
// and the pieces end at `cuts`, at every switch and at every page end.
template <typename Feed, typename Encode>
void feedStream(const std::string& stream, bool utf8, const std::vector<size_t>& switches,
                const std::vector<size_t>& cuts, Feed feed, Encode encode, const PageEnds& pageEnds = {}) {
  std::vector<size_t> ends = cuts;
  ends.insert(ends.end(), switches.begin(), switches.end());
  ends.insert(ends.end(), pageEnds.at.begin(), pageEnds.at.end());
  ends.push_back(stream.size());
  std::sort(ends.begin(), ends.end());
  encode(utf8);
  size_t at = 0, nextSwitch = 0, nextPageEnd = 0;
  for (size_t end : ends) {
    while (nextPageEnd < pageEnds.at.size() && pageEnds.at[nextPageEnd] == at) {
      pageEnds.tell();
      ++nextPageEnd;
    }
    while (nextSwitch < switches.size() && switches[nextSwitch] == at) {
      utf8 = !utf8;
      encode(utf8);
      ++nextSwitch;
    }
    if (end > at) feed(reinterpret_cast<const uint8_t*>(stream.data()) + at, end - at);
    at = end;
  }
  while (nextPageEnd < pageEnds.at.size() && pageEnds.at[nextPageEnd] == at) {
    pageEnds.tell();
    ++nextPageEnd;
  }
}

// `counted`: the sheets end where the sender's pages do, at `pageEnds`.
std::vector<PrintedPage> print(const std::string& stream, bool utf8, const std::vector<size_t>& switches,
                               const std::vector<size_t>& cuts, bool counted, const std::vector<size_t>& pageEnds) {
  Sheets sheets;
  PrinterEmulator printer(sheets);
  printer.setCountedPages(counted);
  feedStream(
      stream, utf8, switches, cuts, [&](const uint8_t* p, size_t n) { printer.feed(p, n); },
      [&](bool u) { printer.setEncoding(u ? kf::TextEncoding::utf8 : kf::TextEncoding::cp437); },
      {pageEnds, [&] { printer.pageEnd(); }});
  printer.finish();
  KF_FUZZ_CHECK(static_cast<size_t>(printer.pagesDone()) == sheets.pages.size(), "the printer counts its sheets");
  return sheets.pages;
}

// The page objects of a PDF: "/Type /Page", not "/Type /Pages".
size_t pageObjects(const std::string& pdf) {
  const std::string key = "/Type /Page";
  size_t n = 0;
  for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + key.size()))
    if (at + key.size() == pdf.size() || !std::isalpha(static_cast<unsigned char>(pdf[at + key.size()]))) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  const uint8_t flags = in.byte();
  const uint16_t refusal = in.word();
  const bool utf8 = flags & 1;
  const kf::Paper paper = flags & 2 ? kf::paperLetter() : kf::paperA4();
  std::vector<size_t> switches, cuts;
  for (size_t n = in.byte() % 4; n > 0; --n) switches.push_back(in.word());
  for (size_t n = in.byte() % 16; n > 0; --n) cuts.push_back(in.word());
  const std::string stream = in.bytes(streamLimit);
  for (size_t& s : switches) s %= stream.size() + 1;
  for (size_t& c : cuts) c %= stream.size() + 1;
  std::sort(switches.begin(), switches.end());
  const bool counted = flags & 4;
  std::vector<size_t> pageEnds;
  if (counted)
    for (size_t i = 1; i < cuts.size(); i += 2) pageEnds.push_back(cuts[i]);
  std::sort(pageEnds.begin(), pageEnds.end());

  const std::vector<PrintedPage> whole = print(stream, utf8, switches, {}, counted, pageEnds);
  const std::vector<PrintedPage> pieces = print(stream, utf8, switches, cuts, counted, pageEnds);
  KF_FUZZ_CHECK(samePages(whole, pieces), "the stream in pieces gives the same sheets");
  KF_FUZZ_CHECK(!whole.empty(), "a job gives at least one sheet");

  for (const PrintedPage& page : whole) {
    for (const StruckGlyph& g : page.glyphs) {
      KF_FUZZ_CHECK(g.pitch > 0, "a glyph has a width");
      KF_FUZZ_CHECK(g.x >= 0 && g.x + g.pitch <= PrinterEmulator::printWidth + slack,
                    "a glyph lies inside the print width");
      const float lineTop = g.baseline - baselineOffset;
      KF_FUZZ_CHECK(page.lineSqueeze > 0 && page.lineSqueeze <= 1, "lines are set closer, never wider");
      KF_FUZZ_CHECK(lineTop >= 0 && lineTop * page.lineSqueeze < sheetHeight, "a glyph's line starts on the sheet");
    }
  }

  if (whole.size() > pdfSheetLimit) return 0;
  std::string pdf;
  auto renderer = kf::makePdfJobRenderer(paper, [&](const uint8_t* bytes, size_t count) {
    pdf.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  });
  renderer->countedPages(counted);
  feedStream(
      stream, utf8, switches, cuts, [&](const uint8_t* p, size_t n) { renderer->take(p, n); },
      [&](bool u) { renderer->textIsUtf8(u); }, {pageEnds, [&] { renderer->pageEnd(); }});
  KF_FUZZ_CHECK(renderer->healthy(), "the renderer stays healthy while its sink takes everything");
  KF_FUZZ_CHECK(renderer->finish(), "the document is finished");
  KF_FUZZ_CHECK(pdf.rfind("%PDF-", 0) == 0, "the document begins with %PDF-");
  std::string tail = pdf;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  KF_FUZZ_CHECK(tail.size() >= 5 && tail.compare(tail.size() - 5, 5, "%%EOF") == 0, "the document ends with %%EOF");
  KF_FUZZ_CHECK(pageObjects(pdf) == whole.size(), "the document has a page for every sheet");

  // A destination that refuses output part way: the renderer says so, and
  // nothing is offered to it after the refusal.
  const size_t refuseAt = refusal % pdf.size();
  size_t offered = 0, callsAfterRefusal = 0;
  bool refused = false;
  auto failing = kf::makePdfJobRenderer(paper, [&](const uint8_t*, size_t count) {
    if (refused) ++callsAfterRefusal;
    offered += count;
    if (offered > refuseAt) refused = true;
    return !refused;
  });
  failing->countedPages(counted);
  feedStream(
      stream, utf8, switches, cuts, [&](const uint8_t* p, size_t n) { failing->take(p, n); },
      [&](bool u) { failing->textIsUtf8(u); }, {pageEnds, [&] { failing->pageEnd(); }});
  const bool finished = failing->finish();
  KF_FUZZ_CHECK(!finished && !failing->healthy(), "a refused write fails the document");
  KF_FUZZ_CHECK(callsAfterRefusal == 0, "nothing is written after a refusal");
  return 0;
}

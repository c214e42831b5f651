// Printer streams rendered as PDF pages and read back with poppler's tools.
#include "pdf/pdf_pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/process_runner.h"
#include "pdf/pdf_reader.h"
#include "pdf/printer_emulator.h"

namespace kf::test {
namespace {

using namespace std::string_literals;

class PdfPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!popplerToolsPresent()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    folder_ = std::filesystem::temp_directory_path() /
              ("kf-pdf-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Prints `bytes` (the UTF-8 part in UTF-8) to a PDF on A4 paper.
  std::filesystem::path render(const std::string& bytes, const std::string& utf8Part = "") {
    const std::filesystem::path path = folder_ / "job.pdf";
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    {
      PdfPages pdf(paperA4(), [file](const uint8_t* b, size_t n) { return std::fwrite(b, 1, n, file) == n; });
      PrinterEmulator printer(pdf);
      printer.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      printer.setEncoding(TextEncoding::utf8);
      printer.feed(reinterpret_cast<const uint8_t*>(utf8Part.data()), utf8Part.size());
      printer.finish();
      EXPECT_TRUE(pdf.finish());
    }
    std::fclose(file);
    return path;
  }

  std::filesystem::path folder_;
};

// The grid of the print area on an A4 page at `dpi`: where cell (row, col)
// has its centre.
struct Grid {
  double scale, left, top, dpi;
  int x(double col) const { return static_cast<int>((left + (col + 0.5) * 7.2 * scale) * dpi / 72); }
  int y(double row) const { return static_cast<int>((top + (row + 0.5) * 12 * scale) * dpi / 72); }
};
Grid gridAt(int dpi) {
  const Placement p = placePrintArea(paperA4());
  return {p.scale, p.left, p.top, static_cast<double>(dpi)};
}

TEST_F(PdfPagesTest, TextStaysTextAtItsColumns) {
  // A full line first, as on any real page: the reader takes the pitch from it.
  const std::string full = "The quick brown fox jumps over the lazy dog, and the dog sleeps on regardless.";
  const auto pdf = render(full + "\r\nleft\r\n          ten\r\n\r\n" + std::string(40, ' ') + "forty\r\n\fsecond sheet\r\n");
  EXPECT_EQ(pdfPageCount(pdf), 2);
  const std::string text = pdfText(pdf, true);
  EXPECT_NE(text.find(full + "\nleft\n          ten\n\n" + std::string(40, ' ') + "forty\n"), std::string::npos) << text;
  EXPECT_NE(text.find("second sheet"), std::string::npos);
}

TEST_F(PdfPagesTest, FrameAndTableLinesJoinAcrossCellBorders) {
  // A double frame on lines 0 to 4, a single-line table on lines 6 to 10
  // with a rule across on line 8 and a column rule at column 5.
  std::string page = "\xC9" + std::string(10, '\xCD') + "\xBB\r\n";
  for (int i = 0; i < 3; ++i) page += "\xBA" + std::string(10, ' ') + "\xBA\r\n";
  page += "\xC8" + std::string(10, '\xCD') + "\xBC\r\n\r\n";
  page += "\xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xBF\r\n";
  page += "\xB3    \xB3     \xB3\r\n";
  page += "\xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xB4\r\n";
  page += "\xB3    \xB3     \xB3\r\n";
  page += "\xC0\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xD9\r\n";
  const int dpi = 300;
  const GreyPage grey = renderFirstPage(render(page), dpi);
  ASSERT_GT(grey.width, 0);
  const Grid g = gridAt(dpi);
  // Along each rule, some pixel row (or column) is dark all the way from the
  // centre of its first cell to the centre of its last (a vertical rule: from
  // the horizontal rule where it starts to the one where it ends).
  auto darkAcross = [&](int row) -> int {
    for (int y = g.y(row - 0.5); y <= g.y(row + 0.5); ++y) {
      bool unbroken = true;
      for (int x = g.x(0); x <= g.x(11) && unbroken; ++x) unbroken = grey.at(x, y) < 128;
      if (unbroken) return y;
    }
    return -1;
  };
  auto darkDown = [&](int col, int yTop, int yBottom) {
    for (int x = g.x(col - 0.5); x <= g.x(col + 0.5); ++x) {
      bool unbroken = true;
      for (int y = yTop; y <= yBottom && unbroken; ++y) unbroken = grey.at(x, y) < 128;
      if (unbroken) return true;
    }
    return false;
  };
  std::map<int, int> ruleAt;
  for (int row : {0, 4, 6, 8, 10}) {
    ruleAt[row] = darkAcross(row);
    EXPECT_GE(ruleAt[row], 0) << "line " << row;
  }
  for (int col : {0, 11}) EXPECT_TRUE(darkDown(col, ruleAt[0], ruleAt[4])) << "frame column " << col;
  for (int col : {0, 5, 11}) EXPECT_TRUE(darkDown(col, ruleAt[6], ruleAt[10])) << "table column " << col;
  // And nothing is drawn between the frame's sides.
  for (int x = g.x(1); x <= g.x(10); ++x) EXPECT_EQ(grey.at(x, g.y(2)), 255) << "inside the frame at x " << x;
}

TEST_F(PdfPagesTest, AnOverstruckWordIsDarkerThanItsNeighbours) {
  const int dpi = 150;
  const GreyPage page = renderFirstPage(render("words words words\r      words\r\n"), dpi);
  ASSERT_GT(page.width, 0);
  const Grid g = gridAt(dpi);
  auto ink = [&](int firstCol) {
    long sum = 0;
    for (int y = g.y(-0.5); y <= g.y(0.5); ++y)
      for (int x = g.x(firstCol - 0.5); x < g.x(firstCol + 4.5); ++x) sum += 255 - page.at(x, y);
    return sum;
  };
  EXPECT_GT(ink(6), ink(0) * 5 / 4);
  EXPECT_GT(ink(6), ink(12) * 5 / 4);
}

TEST_F(PdfPagesTest, CondensedLinesOfOneHundredThirtyTwoColumnsFitThePage) {
  const PdfWords w = pdfWords(render("\x0F" + std::string(132, 'W') + "\x12\r\n"));
  ASSERT_EQ(w.words.size(), 1u);
  EXPECT_EQ(w.words[0].text, std::string(132, 'W'));
  EXPECT_GE(w.words[0].xMin, 17.9);
  EXPECT_LE(w.words[0].xMax, w.pageWidth - 18);
}

TEST_F(PdfPagesTest, CodePage437AndUtf8TextKeepTheirCharacters) {
  const std::string text = pdfText(render("\xC9\xCD\xBB \x82t\x82 \xB0\xB1\xB2\r\n", "caf\xC3\xA9 na\xC3\xAFve \xE2\x94\x80\r\n"), false);
  EXPECT_NE(text.find("╔═╗ été ░▒▓"), std::string::npos) << text;
  EXPECT_NE(text.find("café naïve ─"), std::string::npos) << text;
}

TEST_F(PdfPagesTest, PrinterCodesPrintNoStrayCharacters) {
  const std::string codes = "\x1B@\x1B" "x1\x1BM\x0F\x1B" "E\x1B-1"s + "Job\x1B-\x00\x1B" "F\x12\x1BP\x1B" "C\x00\x0B"s +
                            "\x1B" "2 text\r\n\x1B@"s;
  std::string text = pdfText(render(codes), false);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  EXPECT_EQ(text, "Job text");
}

// What `pdffonts` lists for the document.
std::string fontsOf(const std::filesystem::path& pdf) {
  std::string listing;
  FILE* pipe = ::popen(("pdffonts '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return listing;
  char block[512];
  for (size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) listing.append(block, n);
  ::pclose(pipe);
  return listing;
}

TEST_F(PdfPagesTest, ManPageOverstrikeReadsOnceAndLooksBoldAndUnderlined) {
  const std::string page = "N\bNA\bAM\bME\bE\r\n     _\bl_\bs [_\bO_\bP_\bT_\bI_\bO_\bN]\r\n"
                           "     b\bba\bas\bsh\bh [options]\r\n";
  const auto pdf = render(page);
  const std::string text = pdfText(pdf, false);
  EXPECT_NE(text.find("NAME\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("NAME", text.find("NAME") + 1), std::string::npos) << text;
  EXPECT_NE(text.find("ls [OPTION]"), std::string::npos) << text;
  EXPECT_NE(text.find("bash [options]"), std::string::npos) << text;
  EXPECT_NE(fontsOf(pdf).find("DejaVuSansMono-Bold"), std::string::npos);
  // The line under "ls": dark below the letters' cells, white below the blank before them.
  const int dpi = 150;
  const GreyPage grey = renderFirstPage(pdf, dpi);
  const Grid grid = gridAt(dpi);
  const Placement p = placePrintArea(paperA4());
  const int underlineY = static_cast<int>((p.top + (12 + 9 + 1.8 + 0.3) * p.scale) * dpi / 72);
  int darkUnder = 0, darkBefore = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    darkUnder += grey.at(grid.x(5), underlineY + dy) < 128;
    darkBefore += grey.at(grid.x(3), underlineY + dy) < 128;
  }
  EXPECT_GT(darkUnder, 0);
  EXPECT_EQ(darkBefore, 0);
}

TEST_F(PdfPagesTest, DownloadsAndRasterGraphicsPrintNoneOfTheirData) {
  const std::string download = "\x1B&\0AA\x8B"s + std::string(11, 'Z');
  const std::string raster = "\x1B.\0\x0A\x0A\x01\x20\0ZZZZ"s;
  // Two rows of four bytes: a run of six, then two as they are.
  const std::string packed = "\x1B.\x01\x0A\x0A\x02\x20\0\xFBZ\x01ZZ"s;
  std::string text = pdfText(render("one" + download + " two" + raster + " three" + packed + " four\r\n"), false);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  EXPECT_EQ(text, "one two three four");
}

TEST_F(PdfPagesTest, OtherScriptsAndEmojiComeFromAFallbackFontAndReadAsThemselves) {
  if (::system("fc-list ':charset=4e2d 1f600' family | grep -q .") != 0 &&
      (::system("fc-list ':charset=4e2d' family | grep -q .") != 0 ||
       ::system("fc-list ':charset=1f600' family | grep -q .") != 0))
    GTEST_SKIP() << "no font for Chinese and emoji is installed (fonts-droid-fallback, fonts-symbola)";
  const std::string line = "中文 日本語のテキスト 😀 café naïve Ωμέγα";
  const std::string text = pdfText(render("", line + "\r\n"), false);
  EXPECT_NE(text.find(line), std::string::npos) << text << fontsOf(folder_ / "job.pdf");
  // Wide characters take two cells: the Latin after them stays on its columns.
  const std::string layout = pdfText(render("", "中文ab\r\nxxxxab\r\n"), true);
  EXPECT_NE(layout.find("中文ab\nxxxxab"), std::string::npos) << layout;
}

TEST_F(PdfPagesTest, ACharacterStruckOverByAnotherIsSeenButNotRead) {
  // Line 0: a slash alone; line 1: a slash struck over an o.
  const auto pdf = render("/\r\no\b/\r\n");
  std::string text = pdfText(pdf, false);
  EXPECT_EQ(text.find('o'), std::string::npos) << text;
  EXPECT_NE(text.find("/\n/"), std::string::npos) << text;
  const int dpi = 150;
  const GreyPage grey = renderFirstPage(pdf, dpi);
  const Grid g = gridAt(dpi);
  auto ink = [&](int row) {
    long sum = 0;
    for (int y = g.y(row - 0.4); y <= g.y(row + 0.4); ++y)
      for (int x = g.x(-0.5); x < g.x(0.5); ++x) sum += 255 - grey.at(x, y);
    return sum;
  };
  EXPECT_GT(ink(1), ink(0) * 3 / 2);
}

TEST_F(PdfPagesTest, AWriterThatFailsGetsNothingMoreAndTheDocumentFails) {
  size_t calls = 0, callsAfterFailure = 0, taken = 0;
  bool refused = false;
  PdfPages pdf(paperA4(), [&](const uint8_t*, size_t n) {
    ++calls;
    if (refused) ++callsAfterFailure;
    if (taken + n > 20000) return !(refused = true);
    taken += n;
    return true;
  });
  PrinterEmulator printer(pdf);
  for (int page = 0; page < 300; ++page) {
    const std::string sheet = "page " + std::to_string(page) + " of a job whose printer goes away\f";
    printer.feed(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size());
  }
  printer.finish();
  EXPECT_FALSE(pdf.finish());
  EXPECT_TRUE(pdf.failed());
  EXPECT_TRUE(refused);
  EXPECT_GT(calls, 0u);
  EXPECT_EQ(callsAfterFailure, 0u);
}

// The lines of `pdffonts` after its heading.
std::vector<std::string> fontRows(const std::filesystem::path& pdf) {
  std::vector<std::string> rows;
  std::istringstream listing(fontsOf(pdf));
  std::string line;
  for (int n = 0; std::getline(listing, line); ++n)
    if (n >= 2 && !line.empty()) rows.push_back(line);
  return rows;
}

TEST_F(PdfPagesTest, ALongDocumentIsSoundAndEveryFontIsAnEmbeddedSubsetWithItsCharacters) {
  if (e2e::runProcess({"sh", "-c", "command -v qpdf"}).exitCode != 0) GTEST_SKIP() << "qpdf is not installed";
  // More pages than one node of the page tree holds and more objects than
  // one block of offsets; bold, underlined and struck-over text; a
  // fallback font first needed on the last page.
  std::string job;
  const int pages = 1100;
  for (int page = 1; page <= pages; ++page)
    job += "page " + std::to_string(page) + "\r\nB\bBo\bol\bld\bd _\bu_\bn_\bd_\be_\br o\b/\r\n\f";
  const bool wide = ::system("fc-list ':charset=4e2d' family | grep -q .") == 0;
  const auto pdf = render(job + "last", wide ? "中文\r\n" : "\r\n");
  const e2e::ProcessResult check = e2e::runProcess({"qpdf", "--check", pdf.string()});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
  EXPECT_EQ(pdfPageCount(pdf), pages + 1);
  const std::vector<std::string> fonts = fontRows(pdf);
  EXPECT_EQ(fonts.size(), wide ? 3u : 2u);
  for (const std::string& row : fonts) {
    std::istringstream fields(row);
    // name, type (two words), encoding, emb, sub, uni, object, generation
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 8u) << row;
    EXPECT_EQ(words[words.size() - 5], "yes") << "embedded: " << row;
    EXPECT_EQ(words[words.size() - 4], "yes") << "a subset: " << row;
    EXPECT_EQ(words[words.size() - 3], "yes") << "with its characters: " << row;
    EXPECT_EQ(words[0][6], '+') << row;
  }
  const std::string text = pdfText(pdf, false);
  EXPECT_NE(text.find("page 1100\nBold under /"), std::string::npos);
  if (wide) {
    EXPECT_NE(text.find("last中文"), std::string::npos) << text.substr(text.size() - 200);
  }
}

}  // namespace
}  // namespace kf::test

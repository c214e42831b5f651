// The software printer: where each byte of a printer stream lands on paper.
#include "pdf/printer_emulator.h"

#include "pdf/escape_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kf::test {
namespace {

using namespace std::string_literals;

struct Sheets : PageSink {
  std::vector<PrintedPage> pages;
  void page(const PrintedPage& p) override { pages.push_back(p); }
};

// Prints the stream and returns the sheets.
Sheets print(const std::string& bytes, TextEncoding encoding = TextEncoding::cp437) {
  Sheets sheets;
  PrinterEmulator printer(sheets);
  printer.setEncoding(encoding);
  printer.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  printer.finish();
  return sheets;
}

// The characters of one sheet's text as lines at pica columns.
std::vector<std::u32string> textOf(const PrintedPage& page) {
  std::vector<std::u32string> lines;
  for (const StruckGlyph& g : page.glyphs) {
    if (g.style & strikeStyle::inkOnly) continue;
    const size_t line = static_cast<size_t>((g.baseline - 9) / 12 + 0.5f);
    const size_t col = static_cast<size_t>(g.x / g.pitch + 0.5f);
    if (lines.size() <= line) lines.resize(line + 1);
    if (lines[line].size() <= col) lines[line].resize(col + 1, U' ');
    lines[line][col] = g.ch;
  }
  return lines;
}

TEST(PrinterEmulator, CarriageReturnLineFeedAndTabsPlaceTextAtItsColumns) {
  const Sheets s = print("ab\tc\r\nline two\rLINE\n   indented after LF alone\x08" "X");
  ASSERT_EQ(s.pages.size(), 1u);
  const auto lines = textOf(s.pages[0]);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], U"ab      c");
  EXPECT_EQ(lines[1], U"LINE two");
  // LF alone returns the head as well; backspace steps back one cell.
  EXPECT_EQ(lines[2], U"   indented after LF alonX");
}

TEST(PrinterEmulator, AnOverstruckCellKeepsItsCharacterOnceInReadingOrder) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string text;  // the characters of the line, in the order they are kept
    std::vector<uint8_t> styles;  // of each of them, inkOnly ones last
  };
  constexpr uint8_t over = strikeStyle::overstrike, under = strikeStyle::underline, ink = strikeStyle::inkOnly;
  const Case cases[] = {
      {"bold by backspace", "N\bNA\bA", U"NA", {over, over}},
      {"underline by backspace", "_\bx_\by", U"xy", {under, under}},
      {"underline after the letter", "x\b_", U"x", {under}},
      {"bold by CR", "ab c\rab", U"ab c", {over, over, 0, 0}},
      {"another character on top", "o\b/", U"/o", {0, ink}},
      {"a blank over text leaves it", "ab\r  ", U"ab", {0, 0}},
      {"text after a tab, then the start", "\tz\rab", U"abz", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Sheets s = print(c.bytes + "\r\n");
    std::u32string text;
    std::vector<uint8_t> styles;
    for (const StruckGlyph& g : s.pages[0].glyphs) {
      if (g.ch == U' ' && g.style == 0 && c.text.find(U' ') == std::u32string::npos) continue;
      text += g.ch;
      styles.push_back(g.style);
    }
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(styles, c.styles) << c.name;
  }
}

TEST(PrinterEmulator, SheetsEndAtFormFeedsAndAfterSixtySixLines) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t sheets;
  };
  std::string lines70;
  for (int i = 0; i < 70; ++i) lines70 += "x\r\n";
  for (const Case& c : {Case{"nothing printed still gives a sheet", "", 1},
                        Case{"a form feed at the end adds no blank sheet", "a\f", 1},
                        Case{"two form feeds give a blank sheet", "a\f\f", 2},
                        Case{"text after the last form feed", "a\fb", 2},
                        Case{"seventy lines run onto a second sheet", lines70, 2},
                        Case{"ESC C 20 makes twenty-line sheets", "\x1B" "C\x14" + lines70, 4},
                        Case{"ESC C 200 ends at the sheet's 66th line", "\x1B" "C\xC8" + lines70, 2},
                        Case{"ESC C NUL 22 ends at the sheet's 66th line", "\x1B" "C\x00\x16"s + lines70, 2},
                        Case{"ESC 0 fits 88 lines on a sheet", "\x1B" "0" + lines70 + lines70, 2}}) {
    EXPECT_EQ(print(c.bytes).pages.size(), c.sheets) << c.name;
  }
}

TEST(PrinterEmulator, AFormLongerThanTheSheetPutsNoLineBelowIt) {
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "x\r\n";
  for (const std::string& length : {"\x1B" "C\xEC"s, "\x1B" "A\x30\x1B" "C\x20"s, "\x1B" "C\x00\x14"s}) {
    const Sheets s = print(length + lines);
    ASSERT_GE(s.pages.size(), 2u);
    for (const PrintedPage& page : s.pages)
      for (const StruckGlyph& g : page.glyphs) EXPECT_LT(g.baseline, PrinterEmulator::printHeight);
  }
}

TEST(PrinterEmulator, ALineRunsOnAtTheRightEdge) {
  const Sheets s = print(std::string(85, 'a'));
  const auto lines = textOf(s.pages[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 80u);
  EXPECT_EQ(lines[1], U"aaaaa");
}

TEST(PrinterEmulator, CondensedPitchFitsOneHundredThirtyTwoColumns) {
  const Sheets s = print("\x0F" + std::string(132, 'c') + "\x12" "pica");
  const auto& g = s.pages[0].glyphs;
  ASSERT_EQ(g.size(), 136u);
  EXPECT_LE(g[131].x + g[131].pitch, PrinterEmulator::printWidth);
  EXPECT_FLOAT_EQ(g[0].x, g[1].x - g[0].pitch);
  EXPECT_NEAR(g[0].pitch, 72 / 17.14, 0.01);
  // DC2 ends condensed: "pica" follows at 10 per inch.
  EXPECT_FLOAT_EQ(g[132].pitch, 7.2f);
  EXPECT_FLOAT_EQ(g[132].x, g[131].x + g[131].pitch);
}

TEST(PrinterEmulator, ControlCodesPrintNothing) {
  // Reset, condensed, elite and pica, bold, double strike, underline, NLQ,
  // line spacing, page length, then sequences that carry data of their own.
  const std::string codes =
      "\x1B@\x1B\x0F\x12\x1BM\x1BP\x1B" "E\x1B" "F\x1BG\x1BH\x1B-1\x1B-\x00\x1Bx1\x1B" "0\x1B" "2"s +
      "\x1B" "CB\x1B" "C\x00\x0B\x1B" "3\x18"s +
      "\x1B*\x00\x03\x00" "ABC\x1B" "D\x08\x10\x00"s +
      "\x1BK\x02\x00" "XY\x1B(U\x01\x00\x0A\x07\x00\x7F"s;
  const Sheets s = print(codes + "ok");
  const auto lines = textOf(s.pages[0]);
  ASSERT_EQ(s.pages.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], U"ok");
}

TEST(PrinterEmulator, StylesFollowTheirCodes) {
  const Sheets s = print("\x1B" "Eb\x1B" "F\x1BGd\x1BH\x1B-1u\x1B-0n");
  const auto& g = s.pages[0].glyphs;
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].style, strikeStyle::bold);
  EXPECT_EQ(g[1].style, strikeStyle::doubleStrike);
  EXPECT_EQ(g[2].style, strikeStyle::underline);
  EXPECT_EQ(g[3].style, 0);
}

TEST(PrinterEmulator, HighBytesAreCodePage437OrUtf8) {
  const std::string text = "\xC9\xCD\xBB caf\xC3\xA9 \x82";
  EXPECT_EQ(textOf(print(text).pages[0])[0], U"╔═╗ caf├⌐ é");
  // In UTF-8 a valid sequence is one character; a stray byte stays code page 437.
  EXPECT_EQ(textOf(print("caf\xC3\xA9 \x82 \xE2\x94\x80", TextEncoding::utf8).pages[0])[0], U"café é ─");
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// The characters the sheets hold, blanks left out.
std::u32string inkOf(const Sheets& s) {
  std::u32string text;
  for (const PrintedPage& p : s.pages)
    for (const StruckGlyph& g : p.glyphs)
      if (g.ch != U' ' && (g.style & strikeStyle::inkOnly) == 0) text += g.ch;
  return text;
}

TEST(PrinterEmulator, EveryEscapeCommandTakesItsParametersAndDataAndPrintsNothing) {
  for (const EscapeCommand& c : escapeCommands()) {
    std::string parameters(c.shape.parameters, '\x01');
    if (c.code == '&') parameters = "\0AA"s;  // one character downloaded
    if (c.code == '.') parameters = "\0\x0A\x0A\x01\x10\0"s;  // one row of 16 dots
    std::string sequence = "\x1B"s + static_cast<char>(c.code) + parameters;
    if (c.shape.kind == EscapeShape::counted)
      sequence += std::string(countedDataLength(c.code, reinterpret_cast<const uint8_t*>(parameters.data())), 'Z');
    if (c.shape.kind == EscapeShape::untilNul) sequence += "\x05\x0AZ\0"s;
    EXPECT_EQ(inkOf(print("o" + sequence + "k\r\n")), U"ok") << c.meaning;
  }
  // Raster rows sent packed: a run and a literal stretch make the row's two bytes.
  EXPECT_EQ(inkOf(print("o\x1B.\x01\x0A\x0A\x01\x10\0\xFFZk\r\n"s)), U"ok");
  EXPECT_EQ(inkOf(print("o\x1B.\x01\x0A\x0A\x01\x10\0\x01ZZk\r\n"s)), U"ok");
  // An unknown command takes the byte after ESC only.
  EXPECT_EQ(inkOf(print("o\x1B\x7Fk\r\n")), U"ok");
}

TEST(PrinterEmulator, LinesRunOnPastTheEdgeDoNotCountAgainstTheForm) {
  // 60 lines of 150 characters: two rows each, one sheet, every character on it.
  std::string text;
  for (int i = 0; i < 60; ++i) text += std::string(150, 'x') + "\r\n";
  const Sheets s = print(text + "\f");
  ASSERT_EQ(s.pages.size(), 1u);
  EXPECT_EQ(inkOf(s).size(), 60u * 150);
  EXPECT_NEAR(s.pages[0].lineSqueeze, 66.0f / 120, 0.01f);
  // One endless line still ends its sheet at four times the form.
  EXPECT_EQ(print(std::string(80 * 66 * 4 * 2, 'y')).pages.size(), 2u);
  // A wide character takes two cells.
  const Sheets wide = print("\xE4\xB8\xAD" "a\r\n", TextEncoding::utf8);
  ASSERT_EQ(wide.pages[0].glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(wide.pages[0].glyphs[1].x, 2 * 7.2f);
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// Prints the pieces as a sender that counts its own pages: each piece but
// the last ends one.
Sheets printCounted(const std::vector<std::string>& pieces) {
  Sheets sheets;
  PrinterEmulator printer(sheets);
  printer.setCountedPages(true);
  for (size_t i = 0; i < pieces.size(); ++i) {
    printer.feed(reinterpret_cast<const uint8_t*>(pieces[i].data()), pieces[i].size());
    if (i + 1 < pieces.size()) printer.pageEnd();
  }
  printer.finish();
  return sheets;
}

std::string lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

TEST(PrinterEmulator, CountedPagesEndWhereTheSenderSaysAndNowhereElse) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::vector<std::u32string>> sheets;  // the first and last line of each
  };
  const std::string full(80, 'f');
  const Case cases[] = {
      {"a page longer than the form stays on one sheet", {lines(69, "a") + "z\r\n", "b\r\n"},
       {{U"a", U"z"}, {U"b", U"b"}}},
      {"a form feed ended the sheet already", {"a\r\n\f", "b\r\n"}, {{U"a", U"a"}, {U"b", U"b"}}},
      {"a form feed just after the page end is a sheet of its own", {"a\r\n", "\fb"},
       {{U"a", U"a"}, {}, {U"b", U"b"}}},
      {"a line that ran on goes with its rows to the next sheet",
       {"top\r\n" + std::string(100, 'r'), std::string(20, 's') + "\r\nnext\r\n"},
       {{U"top", U"top"}, {std::u32string(80, U'r'), U"next"}}},
      {"the next line's number goes to the next sheet", {"a\n\r   62 ", "b\r\n"},
       {{U"a", U"a"}, {U"   62 b", U"   62 b"}}},
      {"an 80-column line before its CR LF goes too", {"a\r\n" + full + "\r", "\nb\r\n"},
       {{U"a", U"a"}, {std::u32string(80, U'f'), U"b"}}},
      {"a form feed after it takes it along", {"a\r\n" + full + "\r", "\f"},
       {{U"a", U"a"}, {std::u32string(80, U'f'), std::u32string(80, U'f')}}},
      {"with nothing after the last page end its sheet keeps it", {"a\r\n" + full + "\r", "\x1B@\r"},
       {{U"a", std::u32string(80, U'f')}}},
      {"... and the next line's number", {"a\n\r   62 ", ""}, {{U"a", U"   62 "}}},
      // ... and the head goes on where it stands.
      {"a line alone on its sheet stays there", {std::string(100, 'r'), std::string(10, 't') + "\r\n"},
       {{std::u32string(80, U'r'), std::u32string(20, U'r')},
        {std::u32string(20, U' ') + std::u32string(10, U't'), std::u32string(20, U' ') + std::u32string(10, U't')}}},
  };
  for (const Case& c : cases) {
    const Sheets s = printCounted(c.pieces);
    ASSERT_EQ(s.pages.size(), c.sheets.size()) << c.name;
    for (size_t i = 0; i < s.pages.size(); ++i) {
      const auto text = textOf(s.pages[i]);
      if (c.sheets[i].empty()) {
        EXPECT_TRUE(text.empty()) << c.name << ", sheet " << i;
        continue;
      }
      ASSERT_FALSE(text.empty()) << c.name << ", sheet " << i;
      EXPECT_EQ(text.front(), c.sheets[i][0]) << c.name << ", sheet " << i;
      EXPECT_EQ(text.back(), c.sheets[i][1]) << c.name << ", sheet " << i;
    }
  }
}

TEST(PrinterEmulator, ALineMovedToTheNextSheetKeepsItsRowsAndCells) {
  // Two rows of a line that ran on, then, after the page end, the rest of
  // its last row and an underline struck over it after a CR.
  const Sheets s = printCounted({"above\r\n" + std::string(85, 'x'), "y\r_____\r\n"});
  ASSERT_EQ(s.pages.size(), 2u);
  EXPECT_EQ(textOf(s.pages[0]), std::vector<std::u32string>{U"above"});
  const auto moved = textOf(s.pages[1]);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0], std::u32string(80, U'x'));
  EXPECT_EQ(moved[1], U"xxxxxy");
  // The CR went back to the start of the moved row: the underline lies on its x's.
  size_t underlined = 0;
  for (const StruckGlyph& g : s.pages[1].glyphs) {
    EXPECT_LT(g.baseline, 2 * 12.0f + 1) << "no row below the moved ones";
    if (g.baseline > 12 && (g.style & strikeStyle::underline)) ++underlined;
  }
  EXPECT_EQ(underlined, 5u);
  // The sheet the line left ends above it: nothing squeezes its lines.
  EXPECT_FLOAT_EQ(s.pages[0].lineSqueeze, 1);
}

TEST(PrinterEmulator, CountedPagesOfManyRowsAreSetCloserAndStillEndAtFourSheets) {
  // A page whose lines take two rows each: one sheet, its lines closer.
  const Sheets s = printCounted({lines(60, std::string(150, 'x')), "end\r\n"});
  ASSERT_EQ(s.pages.size(), 2u);
  EXPECT_NEAR(s.pages[0].lineSqueeze, 66.0f / 120, 0.01f);
  EXPECT_EQ(inkOf(s).size(), 60u * 150 + 3);
  // No page end for far too long: the sheet ends at four times its length,
  // whatever form length the stream set.
  EXPECT_EQ(printCounted({"\x1B" "C\x14" + lines(66 * 4 + 10, "y")}).pages.size(), 2u);
}

}  // namespace
}  // namespace kf::test

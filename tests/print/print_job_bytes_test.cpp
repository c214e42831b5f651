// The printer byte stream of single-file jobs: the header box, the print
// modes, the filter, the 80-column count, line numbers and the codes.
#include "engine_fixture.h"

namespace kf::test {
namespace {

// The byte comes as an int so that code page 437 values above 0x7F can be written as plain hex.
// The count must not be negative, since the cast to size_t would make it huge.
std::string rep(int byte, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(byte)); }

// The six header lines for A.TXT printed on 22 Dec 2026 at 10:30, written
// out from the table of the box; `box` maps the frame as the default
// user-defined set does.
std::string expectedHeader(bool box) {
  // With the user-defined set only the straight pieces keep a shape of their own: corners and
  // junctions all fall to the default case and become "+".
  auto f = [box](int b) -> std::string {
    if (!box) return rep(b, 1);
    switch (b) {
      case 0xB3: return "|";
      case 0xC4: return "-";
      default: return "+";
    }
  };
  auto h = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += f(0xC4);
    return s;
  };
  const std::string crlf = "\r\n";
  // Each boxed row is 78 characters plus CR LF, 80 bytes in all, and other tests find a row by
  // that size. The part right of the first column is 60 wide: 1 + 5 + 54 in the name row, 25 + 1 +
  // 10 + 1 + 23 in the date row. The sixth line is the empty one after the box.
  return f(0xDA) + h(15) + f(0xC2) + h(60) + f(0xBF) + crlf +
         f(0xB3) + " Filename:     " + f(0xB3) + " " + "A.TXT" + std::string(54, ' ') + f(0xB3) + crlf +
         f(0xC3) + h(15) + f(0xC5) + h(25) + f(0xC2) + h(10) + f(0xC2) + h(23) + f(0xB4) + crlf +
         f(0xB3) + " Current date: " + f(0xB3) + " Dec. 22 2026  10:30 AM  " + f(0xB3) + "File Date:" + f(0xB3) +
         " Mar.  5 2024   3:07 PM" + f(0xB3) + crlf +
         f(0xC0) + h(15) + f(0xC1) + h(25) + f(0xC1) + h(10) + f(0xC1) + h(23) + f(0xD9) + crlf + crlf;
}

class SingleFileJob : public PrintEngineTest {
 protected:
  // Prints A.TXT from the bar, confirming the name with Enter.
  std::string print(const std::string& content) {
    // The time is set after the write, because writing would stamp the file anew and the header's
    // fixed "File Date" would no longer match. The Enter is queued before the job starts, as
    // nothing is marked and the job stops to ask for the name.
    drive.write("A.TXT", content);
    setFileTime(drive.file("A.TXT"));
    showList({"A.TXT"});
    keys({keys::enter});
    EXPECT_FALSE(engine.runPrintJob(false));
    return printed();
  }
};

TEST_F(SingleFileJob, HeaderBoxInCodePage437Lines) {
  EXPECT_EQ(print("abc\r\n"), expectedHeader(false) + "abc\r\n\f");
}

// The mapping reaches the text as well as the header: 0x82 comes out as "#", and the double-line
// pieces as "+-+".
TEST_F(SingleFileJob, HeaderBoxAndTextInTheUserDefinedSet) {
  settings.userBoxSet = 1;
  EXPECT_EQ(print("caf\x82 \xC9\xCD\xBB\r\n"), expectedHeader(true) + "caf# +-+\r\n\f");
}

// The name row starts at byte 80, and the name 18 bytes into it: frame, 15 of label, frame, blank.
// The 60 bytes compared are 3 + 52 = 55 of name, 4 blanks and the closing frame. The size check
// keeps substr within the output.
TEST_F(SingleFileJob, ATypedLongNameIsCutToFiftyFiveCapitals) {
  drive.write(std::string(60, 'N') + ".T", "x");
  showList({"A.TXT"});
  typed("c:\\" + std::string(60, 'n') + ".t");
  keys({keys::enter});
  engine.runPrintJob(false);
  const std::string out = printed();
  ASSERT_GT(out.size(), 160u);
  EXPECT_EQ(out.substr(80 + 18, 60), "C:\\" + std::string(52, 'N') + "    \xB3");
}

struct BytesCase {
  const char* name;
  uint8_t pmode, filterOn, lineNumbersOn;
  uint16_t linesPerPage;  // 0: the default geometry
  std::string content;
  std::string expected;   // after the header-less start; "#F" is the form-feed code
};

class ByteRules : public SingleFileJob, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(ByteRules, PrinterStream) {
  const BytesCase& c = GetParam();
  settings.headerOff = 1;
  settings.pmode = c.pmode;
  settings.filterOn = c.filterOn;
  settings.lineNumbersOn = c.lineNumbersOn;
  // With the margin at 0, a page holds exactly the lines the case asks for.
  if (c.linesPerPage) {
    settings.pageLength = c.linesPerPage;
    settings.pageMarginLines = 0;
  }
  // Visible codes tell a form feed the job adds ("#F") from a "\f" byte that comes out of the
  // file.
  setCode(settings.formFeedCode, {'#', 'F'});
  setCode(settings.endCode, {'#', 'E'});
  EXPECT_EQ(print(c.content), c.expected + "#E");
}

// One "#F" closes a full page and another the job, so a file that ends just as its page fills gets
// both: with two lines a page, the 81st "y" opens line two and the line feed ends it, giving
// "#F#F". The 80-column case with line numbers would also fill its two lines if the number took
// columns; its single "#F" shows that it does not. In mode 3 the blanks of a spaces-only line are
// still sent and only its line feed is dropped, hence "a\n  b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteRules,
    ::testing::Values(
        // The CR after 80 characters is the 81st column: a line of its own.
        BytesCase{"EightyColumnsThenCrLf", 1, 1, 0, 4, std::string(80, 'x') + "\r\na\r\nb\r\nc\r\n",
                  std::string(80, 'x') + "\r\na\r\nb\r\n#Fc\r\n#F"},
        BytesCase{"EightyOneColumnsWrapWithoutABreakByte", 1, 1, 0, 2, std::string(81, 'y') + "z\n",
                  std::string(81, 'y') + "z\n#F#F"},
        BytesCase{"CarriageReturnAtColumnZeroIsNotSent", 1, 1, 0, 0, "\ra\rb\n", "a\rb\n#F"},
        // The dropped CR still counts a column, so a second one is sent.
        BytesCase{"DroppedCarriageReturnStillCounts", 1, 1, 0, 0, "\r\r\n", "\r\n#F"},
        BytesCase{"ModeZeroKeepsFormFeedsAndEndsWithoutCode", 0, 1, 0, 0, "p1\fp2\f", "p1\fp2\f"},
        BytesCase{"ModeZeroFileWithoutFinalFormFeedGetsTheCode", 0, 1, 0, 0, "p1\fp2", "p1\fp2#F"},
        BytesCase{"ModeZeroPagesEndWithoutCode", 0, 1, 0, 2, "a\nb\nc\n", "a\nb\nc\n#F"},
        BytesCase{"ModeOneFormFeedWithFilterOffBreaksThePage", 1, 0, 0, 0, "a\fb", "a\f#Fb#F"},
        BytesCase{"ModeTwoKeepsOneBlankLine", 2, 1, 0, 0, "a\n\n\n\nb", "a\n\nb#F"},
        BytesCase{"ModeThreeKeepsNoBlankLine", 3, 1, 0, 0, "a\n\n\n\nb", "a\nb#F"},
        BytesCase{"ModeThreeTakesASpacesLineAsBlank", 3, 1, 0, 0, "a\n  \n\nb", "a\n  b#F"},
        BytesCase{"ModeThreeTakesATabLineAsText", 3, 1, 0, 0, "a\n\t\n\nb", "a\n\t\nb#F"},
        BytesCase{"ModeTwoFormFeedIsAPlainByteWithFilterOff", 2, 0, 0, 0, "a\fb\n", "a\fb\n#F"},
        BytesCase{"FilterDropsEscInModeOne", 1, 1, 0, 0, "x\x1B(Ey\x07\n", "x(Ey\n#F"},
        BytesCase{"FilterOffKeepsEsc", 1, 0, 0, 0, "x\x1B(Ey\n", "x\x1B(Ey\n#F"},
        BytesCase{"ModeZeroIgnoresTheFilter", 0, 1, 0, 0, "x\x1B(Ey\n", "x\x1B(Ey\n#F"},
        BytesCase{"LineNumbersStartTheFileAndFollowEveryLineFeed", 1, 1, 1, 0, "a\nb\n",
                  "\r    1 a\n\r    2 b\n\r    3 #F"},
        BytesCase{"LineNumbersAreNotCountedAsColumns", 1, 1, 1, 2, std::string(80, 'x') + "\n",
                  "\r    1 " + std::string(80, 'x') + "\n\r    2 #F"},
        BytesCase{"EmptyFileGetsOnlyTheFormFeedCode", 1, 1, 1, 0, "", "#F"}),
    [](const ::testing::TestParamInfo<BytesCase>& tested) { return std::string(tested.param.name); });

struct CodesCase {
  const char* name;
  uint8_t picaOn, nlqOn, compressOn, specialOn;
  std::string start;
};

class StartCodes : public SingleFileJob, public ::testing::WithParamInterface<CodesCase> {};

// The init code has no switch and goes out in every case; the others need their flag. The cases
// with two flags fix the order: compress before special, pica before special. The literal for the
// end code is split because "E" is a hex digit and would be read as part of the \x1B escape.
TEST_P(StartCodes, SentBeforeTheJobInTheirOrder) {
  const CodesCase& c = GetParam();
  settings.headerOff = 1;
  setCode(settings.initCode, {27, 64});
  setCode(settings.picaCode, {27, 'P'});
  setCode(settings.nlqCode, {27, 'x', 1});
  setCode(settings.compressCode, {15});
  setCode(settings.specialCode, {27, 'S'});
  setCode(settings.endCode, {27, 'E'});
  settings.picaOn = c.picaOn;
  settings.nlqOn = c.nlqOn;
  settings.compressOn = c.compressOn;
  settings.specialOn = c.specialOn;
  EXPECT_EQ(print("t\n"), c.start + "t\n\f\x1B" "E");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartCodes,
    ::testing::Values(CodesCase{"InitOnly", 0, 0, 0, 0, "\x1B@"},
                      CodesCase{"Pica", 1, 0, 0, 0, "\x1B@\x1BP"},
                      CodesCase{"Nlq", 0, 1, 0, 0, std::string("\x1B@\x1Bx\x01", 5)},
                      CodesCase{"CompressThenSpecial", 0, 0, 1, 1, "\x1B@\x0F\x1BS"},
                      CodesCase{"PicaAndSpecial", 1, 0, 0, 1, "\x1B@\x1BP\x1BS"}),
    [](const ::testing::TestParamInfo<CodesCase>& tested) { return std::string(tested.param.name); });

TEST_F(SingleFileJob, DefaultSettingsSendNoCodesButTheFormFeed) {
  settings.headerOff = 1;
  EXPECT_EQ(print("t\n"), "t\n\f");
}

// The array is filled directly with twelve letters, and the 0xFF lies beyond them at index 12, so
// only the limit of nine can end the code after "i".
TEST_F(SingleFileJob, ACodeStopsAfterNineValues) {
  settings.headerOff = 1;
  settings.specialOn = 1;
  for (int i = 0; i < 12; ++i) settings.specialCode[i] = static_cast<uint8_t>('a' + i);
  settings.specialCode[12] = 0xFF;
  EXPECT_EQ(print("t\n"), "abcdefghit\n\f");
}

TEST_F(SingleFileJob, HeaderOnTheFirstSheetLeavesFiftyFiveLines) {
  settings.lineNumbersOn = 0;
  const std::string out = print(numberedLines(70));
  const size_t headerEnd = expectedHeader(false).size();
  const size_t formFeed = out.find('\f', headerEnd);
  ASSERT_NE(formFeed, std::string::npos);
  EXPECT_EQ(out.substr(headerEnd, formFeed - headerEnd), numberedLines(55));
  EXPECT_EQ(out.substr(formFeed + 1), numberedLines(70).substr(numberedLines(55).size()) + "\f");
}

}  // namespace
}  // namespace kf::test

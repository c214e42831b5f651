// Range jobs (Ctrl-P): skipping to the start page, ending after the last,
// the page questions, and the line numbers of skipped pages.
#include "engine_fixture.h"

namespace kf::test {
namespace {

// Lines first..last of numberedLines.
std::string linesBetween(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

class RangeJob : public PrintEngineTest {
 protected:
  void SetUp() override {
    drive.write("A.TXT", numberedLines(400));
    showList({"A.TXT"});
    setCode(settings.endCode, {'#', 'E'});
    setCode(settings.formFeedCode, {'#', 'F'});
    setCode(settings.initCode, {'#', 'I'});
  }
  // Enter on the name, then the two answers.
  void askFor(const std::string& first, const std::string& last) {
    keys({keys::enter});
    typed(first);
    keys({keys::enter});
    typed(last);
    keys({keys::enter});
  }
  // What precedes the text: the start code and the header box.
  size_t headerEnd(const std::string& out) const {
    EXPECT_EQ(out.substr(0, 2), "#I");
    return 2 + 402;
  }
};

TEST_F(RangeJob, PagesThreeToFourFollowTheHeaderOnItsSheet) {
  askFor("3", "4");
  EXPECT_FALSE(engine.runPrintJob(true));
  const std::string out = printed();
  // Page 1 holds lines 1-55, page 2 lines 56-115; page 3 begins on the
  // header's sheet and so holds 54 lines.
  EXPECT_EQ(out.substr(headerEnd(out)), linesBetween(116, 169) + "#F" + linesBetween(170, 229) + "#F#E");
  EXPECT_EQ(engine.job.pageNumber, 5);
  EXPECT_FALSE(engine.job.skippingPages);
}

TEST_F(RangeJob, StartPagePastTheEndSendsOnlyStartCodesAndHeader) {
  askFor("50", "");
  engine.runPrintJob(true);
  const std::string out = printed();
  EXPECT_EQ(out.size(), headerEnd(out));
  EXPECT_FALSE(engine.job.skippingPages);
}

TEST_F(RangeJob, EmptyAnswersPrintPageOne) {
  askFor("", "");
  engine.runPrintJob(true);
  const std::string out = printed();
  EXPECT_EQ(out.substr(headerEnd(out)), linesBetween(1, 55) + "#F#E");
}

TEST_F(RangeJob, StartPageZeroIsPageOne) {
  askFor("0", "1");
  engine.runPrintJob(true);
  const std::string out = printed();
  EXPECT_EQ(out.substr(headerEnd(out)), linesBetween(1, 55) + "#F#E");
}

TEST_F(RangeJob, LastPageBelowTheStartIsAskedAgainWithoutBeep) {
  keys({keys::enter});
  typed("5");
  keys({keys::enter});
  typed("3");
  keys({keys::enter});
  const int beepsBefore = console.beeps();
  typed("5");
  keys({keys::enter});
  engine.runPrintJob(true);
  EXPECT_EQ(console.beeps(), beepsBefore + 1);  // only the end of the job
  const auto asked = lastWaitShowing(14, "Last page    :");
  ASSERT_TRUE(asked);
  EXPECT_EQ((*asked)[11].substr(27, 15), "Start at page:5");
}

TEST_F(RangeJob, LettersBeepAndTheQuestionRepeats) {
  keys({keys::enter});
  typed("x");
  keys({keys::enter});
  const int beepsBefore = console.beeps();
  typed("2");
  keys({keys::enter, keys::enter});
  engine.runPrintJob(true);
  EXPECT_EQ(console.beeps(), beepsBefore + 2);  // the letter and the end of the job
  const std::string out = printed();
  // The start page begins on the header's sheet: 54 lines.
  EXPECT_EQ(out.substr(headerEnd(out)), linesBetween(56, 109) + "#F#E");
}

TEST_F(RangeJob, EscAtTheFirstPageEndsLikeACancelledJob) {
  keys({keys::enter, keys::esc});
  const int beepsBefore = console.beeps();
  EXPECT_FALSE(engine.runPrintJob(true));
  EXPECT_EQ(printed(), "#I#E");
  EXPECT_EQ(console.beeps(), beepsBefore + 1);
}

TEST_F(RangeJob, SkippedLinesAreCountedSoTheStartPageIsOneAhead) {
  settings.lineNumbersOn = 1;
  askFor("3", "3");
  engine.runPrintJob(true);
  const std::string out = printed();
  const std::string text = out.substr(headerEnd(out));
  // The first number sent is 117, on line 116: the skipped part counted
  // the start of the file and 115 line feeds.
  EXPECT_EQ(text.substr(0, 7 + 10), "\r  117 line 116\r\n");
  EXPECT_EQ(text.substr(text.size() - 2 - 2 - 7 - 10), "line 169\r\n\r  171 #F#E");
}

TEST_F(RangeJob, TheWindowAsksForBothPages) {
  keys({keys::enter});
  typed("2");
  keys({keys::enter, keys::esc});
  engine.runPrintJob(true);
  const auto asked = lastWaitShowing(14, "Last page    :");
  ASSERT_TRUE(asked);
  EXPECT_EQ((*asked)[10].substr(25, 31), "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ((*asked)[11].substr(27, 15), "Start at page:2");
}

}  // namespace
}  // namespace kf::test

// Jobs over the marked files of the page: list order, unmarking, and the
// Esc prompt in the middle of the second of three files.
#include "engine_fixture.h"

namespace kf::test {
namespace {

class MarkedJob : public PrintEngineTest {
 protected:
  void SetUp() override {
    settings.pmode = 0;
    settings.headerOff = 1;
    setCode(settings.formFeedCode, {'#', 'F'});
    setCode(settings.endCode, {'#', 'E'});
    drive.write("A.TXT", "file a\n");
    drive.write("B.TXT", bigB);
    drive.write("X.TXT", "not marked\n");
    drive.write("C.TXT", "file c\n");
    showList({"A.TXT", "B.TXT", "X.TXT", "C.TXT"});
    mark(3);
    mark(0);
    mark(1);
    screen.CursorPos = {7, 1};  // the bar on X.TXT
  }
  // Hands a key in once, while B.TXT is printing (its progress strip is up:
  // a key typed before that is flushed when the file starts).
  void pressDuringB(KeyCode key) {
    console.whileBusy = [this, key, sent = false]() mutable -> std::optional<InputEvent> {
      if (sent || std::string(reinterpret_cast<const char*>(engine.printName())) != "B.TXT") return std::nullopt;
      if (text(2, 1, 7) != " B.TXT ") return std::nullopt;
      sent = true;
      return InputEvent::ofKey(key);
    };
  }
  // The part of B that was printed, checked to be a true beginning of it.
  void expectPartOfB(const std::string& part) {
    EXPECT_GT(part.size(), 0u);
    EXPECT_LT(part.size(), bigB.size());
    EXPECT_EQ(bigB.substr(0, part.size()), part);
  }

  const std::string bigB = numberedLines(600);
};

TEST_F(MarkedJob, PrintsTheMarkedFilesInListOrderAndUnmarksThem) {
  EXPECT_FALSE(engine.runPrintJob(false));
  EXPECT_EQ(printed(), "file a\n#F" + bigB + "#Ffile c\n#F#E");
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(glyph(k), plainGlyph) << k;
  EXPECT_EQ(screen.CursorPos, (CursorPosition{7, 1}));
  EXPECT_TRUE(script.empty());  // no name was asked for
}

TEST_F(MarkedJob, EscThenThisFileSkipsTheRestOfTheSecondFile) {
  pressDuringB(keys::esc);
  typed("t");
  const int beepsBefore = console.beeps();
  engine.runPrintJob(false);
  const std::string out = printed();
  const std::string head = "file a\n#F", tail = "#Ffile c\n#F#E";
  ASSERT_EQ(out.substr(0, head.size()), head);
  ASSERT_GE(out.size(), head.size() + tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  expectPartOfB(out.substr(head.size(), out.size() - head.size() - tail.size()));
  EXPECT_EQ(console.beeps(), beepsBefore + 2);  // T, and the end of the job
  const auto prompt = lastWaitShowing(12, "[Esc] Abort ALL");
  ASSERT_TRUE(prompt);
  EXPECT_EQ((*prompt)[12].substr(0, 72),
            "                    [Esc] Abort ALL  [T]his file or  [C]ontinue         ");
  // The progress strip over rows 1 to 3 names the file and its page.
  EXPECT_EQ((*prompt)[2].substr(1, 7), " B.TXT ");
  EXPECT_EQ((*prompt)[2].substr(20, 15), " PAGE # : 00001");
  EXPECT_EQ((*prompt)[2].substr(45, 32), " Printing.. Press [Esc] to abort");
  EXPECT_EQ((*prompt)[1].substr(1, 78), std::string(78, ' '));
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(glyph(k), plainGlyph) << k;
}

TEST_F(MarkedJob, EscThenEscEndsTheJobWithFormFeedAndEndCode) {
  pressDuringB(keys::esc);
  keys({keys::esc});
  engine.runPrintJob(false);
  const std::string out = printed();
  const std::string head = "file a\n#F", tail = "#F#E";
  ASSERT_EQ(out.substr(0, head.size()), head);
  ASSERT_GE(out.size(), head.size() + tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  expectPartOfB(out.substr(head.size(), out.size() - head.size() - tail.size()));
  EXPECT_EQ(glyph(1), plainGlyph);
  EXPECT_EQ(glyph(3), markedGlyph);  // C.TXT was never reached
}

TEST_F(MarkedJob, EscThenContinueGoesOnWithTheNextByte) {
  pressDuringB(keys::esc);
  typed("c");
  engine.runPrintJob(false);
  EXPECT_EQ(printed(), "file a\n#F" + bigB + "#Ffile c\n#F#E");
}

TEST_F(MarkedJob, OtherKeysDuringPrintingAreLost) {
  pressDuringB(asciiKey('q'));
  engine.runPrintJob(false);
  EXPECT_EQ(printed(), "file a\n#F" + bigB + "#Ffile c\n#F#E");
  EXPECT_FALSE(machine.peekKey());
}

TEST_F(MarkedJob, WithoutMarksTheNameUnderTheBarIsConfirmed) {
  for (size_t k : {0, 1, 3}) machine.writeCell(rowOf(k), colOf(k) + 12, plainGlyph, settings.normalAttr);
  keys({keys::enter});
  engine.runPrintJob(false);
  EXPECT_EQ(printed(), "not marked\n#F#E");
  const std::vector<std::string>& asked = waitedOn(0);
  EXPECT_EQ(asked[7].substr(0, 15), "\xBAX.TXT        \xBA");
  EXPECT_EQ(asked[6].substr(0, 15), "\xC9" + std::string(13, '\xCD') + "\xBB");
}

TEST_F(MarkedJob, EscAtTheNameCancelsButTheCodesGoOut) {
  for (size_t k : {0, 1, 3}) machine.writeCell(rowOf(k), colOf(k) + 12, plainGlyph, settings.normalAttr);
  setCode(settings.initCode, {'#', 'I'});
  keys({keys::esc});
  engine.runPrintJob(false);
  EXPECT_EQ(printed(), "#I#E");
}

TEST_F(MarkedJob, ATypedNameReplacesTheOneUnderTheBar) {
  for (size_t k : {0, 1, 3}) machine.writeCell(rowOf(k), colOf(k) + 12, plainGlyph, settings.normalAttr);
  typed("c.txt");
  keys({keys::enter});
  engine.runPrintJob(false);
  EXPECT_EQ(printed(), "file c\n#F#E");
  const auto asked = lastWaitShowing(7, "c.txt");
  ASSERT_TRUE(asked);
  EXPECT_EQ((*asked)[7].substr(1, 7), "\xBA" "c.txt ");
}

// Typed in code page 437 ("\x82" is "é"), the name reaches the UTF-8 file.
TEST_F(MarkedJob, ATypedNameReachesTheFileOfThatUtf8Name) {
  drive.write("caf\xC3\xA9.txt", "file e\n");
  for (size_t k : {0, 1, 3}) machine.writeCell(rowOf(k), colOf(k) + 12, plainGlyph, settings.normalAttr);
  typed("caf\x82.txt");
  keys({keys::enter});
  engine.runPrintJob(false);
  EXPECT_EQ(printed(), "file e\n#F#E");
}

TEST_F(MarkedJob, AFileThatCannotBeOpenedIsReportedAndAsksForARedraw) {
  for (size_t k : {0, 1, 3}) machine.writeCell(rowOf(k), colOf(k) + 12, plainGlyph, settings.normalAttr);
  typed("nosuch.txt");
  keys({keys::enter, keys::enter});
  EXPECT_TRUE(engine.runPrintJob(false));
  EXPECT_EQ(printed(), "");  // no End code
  const auto notice = lastWaitShowing(3, "File not found!  Press a key");
  ASSERT_TRUE(notice);
  EXPECT_EQ((*notice)[2].substr(2, 10), "nosuch.txt");
}

}  // namespace
}  // namespace kf::test

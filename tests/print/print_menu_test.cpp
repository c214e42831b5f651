// The Print pull-down: its screen, keys, clicks and what they change.
#include "engine_fixture.h"

namespace kf::test {
namespace {

class PrintMenu : public PrintEngineTest {
 protected:
  void SetUp() override {
    drive.write("A.TXT", numberedLines(130));
    showList({"A.TXT"});
  }
  // 1 when the user chose to print, else 0; `left` says how the menu was left.
  uint8_t open() {
    const MenuEnd end = engine.showPrintMenu();
    left = end.outcome;
    return end.chosen ? 1 : 0;
  }
  Outcome left = Outcome::nothing();
  const std::vector<std::string>& firstScreen() const { return waitedOn(0); }
  // The screen at the n-th wait, as text of one row.
  std::string rowAt(size_t wait, int row, int col, int length) const {
    return waitedOn(wait)[row].substr(col, length);
  }
};

// Its items, labels and colours as they open: the golden screen print_menu.
TEST_F(PrintMenu, ShowsItsItemsHangingFromTheMenuBar) {
  keys({keys::esc});
  EXPECT_EQ(open(), 0);
  EXPECT_EQ(firstScreen()[8].substr(10, 10), "  [P]rint ");
  // Closed: the list is back.
  EXPECT_EQ(text(5, 1, 5), "A.TXT");
  EXPECT_EQ(screen.windowDepth(), 0);
}

TEST_F(PrintMenu, FilterOffShowsOnTheBottomEdge) {
  settings.filterOn = 0;
  keys({keys::esc});
  open();
  EXPECT_EQ(firstScreen()[23].substr(38, 10), "Filter OFF");
}

TEST_F(PrintMenu, PrintAndEscAndTheArrowsClose) {
  struct Case {
    KeyCode key;
    uint8_t result;
    Outcome left;
  };
  for (const Case& c : {Case{asciiKey('p'), 1, Outcome::nothing()}, Case{keys::esc, 0, Outcome::nothing()},
                        Case{keys::right, 0, Outcome::chainTo(menuNumber::file)},
                        Case{keys::left, 0, Outcome::chainTo(menuNumber::view)}}) {
    keys({c.key});
    EXPECT_EQ(open(), c.result);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(PrintMenu, PicaNlqAndCompressExcludeEachOther) {
  keys({asciiKey('a'), asciiKey('n'), asciiKey('x'), asciiKey('n'), asciiKey('x'), asciiKey('c'), asciiKey('s'),
        asciiKey('x'), keys::esc});
  settings.picaOn = 0;
  open();
  // After A: Pica; after N: NLQ alone; after N again: none; after C and S.
  EXPECT_EQ(attrWhenWaited(2, 5, 11), screen.dialogAttr);   // pica off
  EXPECT_EQ(attrWhenWaited(2, 5, 22), settings.hiliteAttr);  // nlq on
  EXPECT_EQ(attrWhenWaited(4, 5, 22), screen.dialogAttr);
  EXPECT_EQ(attrWhenWaited(4, 5, 11), screen.dialogAttr);
  EXPECT_EQ(settings.picaOn, 0);
  EXPECT_EQ(settings.nlqOn, 0);
  EXPECT_EQ(settings.compressOn, 1);
  EXPECT_EQ(settings.specialOn, 1);
  EXPECT_EQ(attrWhenWaited(7, 5, 28), settings.hiliteAttr);
  EXPECT_EQ(attrWhenWaited(7, 5, 38), settings.hiliteAttr);
}

TEST_F(PrintMenu, EnterOnTheModeItemCountsUpAndWraps) {
  settings.pmode = 2;
  keys({keys::down, keys::down, keys::enter, keys::enter, keys::enter, keys::esc});
  open();
  EXPECT_EQ(settings.pmode, 1);
  EXPECT_EQ(attrWhenWaited(3, 12, 9), settings.hiliteAttr);   // the bar on the mode row
  EXPECT_EQ(attrWhenWaited(3, 12, 28), settings.normalAttr);  // mode 3 after the first Enter
  EXPECT_EQ(attrWhenWaited(3, 12, 13), settings.hiliteAttr);
}

TEST_F(PrintMenu, DigitsSetTheModeAndTheBarWraps) {
  keys({asciiKey('3'), keys::up, keys::esc});
  open();
  EXPECT_EQ(settings.pmode, 3);
  EXPECT_EQ(attrWhenWaited(2, 20, 9), settings.hiliteAttr);  // Up from the first item: the last
  EXPECT_EQ(attrWhenWaited(2, 8, 9), settings.markAttr);
}

TEST_F(PrintMenu, HeaderToggleShowsItsState) {
  keys({asciiKey('h'), asciiKey('x'), keys::esc});
  open();
  EXPECT_EQ(settings.headerOff, 1);
  EXPECT_EQ(rowAt(1, 10, 39, 5), " OFF ");
}

TEST_F(PrintMenu, BoxToggleShowsTheSetName) {
  keys({asciiKey('b'), asciiKey('x'), keys::esc});
  open();
  EXPECT_EQ(settings.userBoxSet, 1);
  EXPECT_EQ(rowAt(1, 18, 19, 25), "User Defined Box Graphics");
}

TEST_F(PrintMenu, SkipsSwitchStopsFormFeedsAtPageBreaksOnly) {
  keys({asciiKey('o'), asciiKey('x'), keys::esc});
  open();
  EXPECT_TRUE(engine.formFeedsOff);
  EXPECT_EQ(rowAt(1, 22, 21, 11), " SKIPS OFF!");
  keys({keys::enter});
  engine.runPrintJob(false);
  const std::string out = printed();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);  // only the end of the file
  EXPECT_EQ(out.back(), '\f');
}

TEST_F(PrintMenu, FormfeedSendsTheCodeAtOnceAndSaysSo) {
  keys({asciiKey('f'), asciiKey('x'), keys::esc});
  const int beepsBefore = console.beeps();
  open();
  EXPECT_EQ(printed(), "\f");
  EXPECT_EQ(console.beeps(), beepsBefore + 1);
  // The notice closed by itself.
  EXPECT_EQ(rowAt(1, 18, 20, 20), rowAt(0, 18, 20, 20));
}

TEST_F(PrintMenu, AltPShowsThePreviewInTheMenusColours) {
  keys({altKey('P'), asciiKey(' '), keys::esc});
  open();
  const auto shown = lastWaitShowing(16, " In print mode");
  ASSERT_TRUE(shown);
  EXPECT_EQ((*shown)[16].substr(1, 5), "A.TXT");
  EXPECT_EQ((*shown)[19].substr(45, 5), "    3");  // 130 lines in mode 1
}

TEST_F(PrintMenu, ClicksActAsTheirKeys) {
  settings.pmode = 1;
  click(12, 20);  // the mode row between two digits: the item, not a digit
  click(5, 22);   // over Nlq
  click(22, 25);  // the SKIPS line
  click(10, 30);  // the header item
  click(9, 30);   // between two items: nothing
  click(20, 30);  // Abort
  EXPECT_EQ(open(), 0);
  EXPECT_EQ(settings.pmode, 2);
  EXPECT_EQ(settings.nlqOn, 1);
  EXPECT_EQ(settings.picaOn, 0);
  EXPECT_TRUE(engine.formFeedsOff);
  EXPECT_EQ(settings.headerOff, 1);
}

TEST_F(PrintMenu, ClicksOnTheSideEdgesWalkToTheNeighbours) {
  click(12, 8);
  open();
  EXPECT_EQ(left, Outcome::chainTo(menuNumber::view));
  click(12, 49);
  open();
  EXPECT_EQ(left, Outcome::chainTo(menuNumber::file));
  rightClick(14, 30);
  EXPECT_EQ(open(), 0);
  EXPECT_EQ(left, Outcome::nothing());
}

TEST_F(PrintMenu, AClickOnPrintStartsTheJob) {
  click(8, 30);
  EXPECT_EQ(open(), 1);
}

}  // namespace
}  // namespace kf::test

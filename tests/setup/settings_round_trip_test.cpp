// What the editors change reaches the printer at the next job, the
// settings file at quit, and the screens of the next start.
#include "setup/setup_app.h"

namespace kf::test {
namespace {

class RoundTrip : public SetupTest {
 protected:
  // In the code editor: the sequence key, then the values and an empty line.
  void enterCode(char key, std::initializer_list<const char*> values) {
    t.key(asciiKey(key));
    enterValues(values);
    t.key(keys::enter);
  }
  void quit() {
    t.key(keys::esc);
    t.key(asciiKey('y'));
    ASSERT_TRUE(t.exited());
  }
};

TEST_F(RoundTrip, CodesFromTheEditorAreWhatTheNextJobSends) {
  t.writeFile("A.TXT", numberedLines(70));
  t.startToMainScreen();
  openSettingsScreen();
  t.key(asciiKey('h'));  // no header box, so the stream is the codes and the text
  t.key(asciiKey('s'));
  enterCode('I', {"27", "64"});
  enterCode('P', {"27", "80"});  // Pica is on by default
  enterCode('F', {"35", "70"});
  enterCode('E', {"35", "69", "0"});
  t.key(keys::esc);
  t.key(keys::esc);
  t.key(keys::esc);
  ASSERT_EQ(t.text(5, 1, 5), "A.TXT");
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  t.key(keys::enter);  // the name under the bar, as it stands
  const std::string lines = numberedLines(70);
  const size_t sixtyLines = lines.find("line 61");
  const std::string expected = "\x1B@\x1BP" + lines.substr(0, sixtyLines) + "#F" + lines.substr(sixtyLines) + "#F" +
                               std::string("#E\0", 3);
  EXPECT_TRUE(sameBytes(t.readFile("printer.out"), expected));
}

TEST_F(RoundTrip, EveryChangeIsInTheSettingsFileAndTheNextStartShowsIt) {
  t.startToMainScreen();
  openSettingsScreen();
  for (char k : {'b', 'p', 'p', 'h', 't', 'n'}) t.key(asciiKey(k));
  t.key(keys::enter);  // past the caution box
  t.key(asciiKey('e'));
  t.type("*");
  t.key(keys::enter);
  t.key(keys::esc);
  t.key(asciiKey('s'));
  enterCode('N', {"27", "120", "1"});
  enterCode('C', {"15"});
  enterCode('F', {"255"});
  t.key(keys::esc);
  t.key(asciiKey('c'));
  t.key(keys::function(9));   // normal text on blue
  t.key(keys::function(5));   // mark colour foreground
  t.key(keys::esc);
  t.key(keys::esc);           // the Set menu closes with the settings screen
  t.key(altKey('F'));
  t.key(ctrlKey('S'));
  t.type("40");
  t.key(keys::enter);
  t.key(ctrlKey('B'));
  const SettingsBlock changed = settings();
  quit();

  const std::string file = t.readFile("vorn56.dat");
  ASSERT_EQ(file.size(), 502u);
  EXPECT_EQ(file, recordBytes(changed));
  SettingsBlock read{};
  std::copy(file.begin(), file.end(), reinterpret_cast<char*>(read.bytes()));
  EXPECT_EQ(read.userBoxSet, 1);
  EXPECT_EQ(read.pmode, 3);
  EXPECT_EQ(read.headerOff, 1);
  EXPECT_EQ(read.serialPrinter, 1);
  EXPECT_EQ(read.newCopyDate, 1);
  EXPECT_EQ(read.boxChars[0], '*');
  EXPECT_EQ(std::vector<int>(read.nlqCode, read.nlqCode + 4), (std::vector<int>{27, 120, 1, 0xFF}));
  EXPECT_EQ(std::vector<int>(read.compressCode, read.compressCode + 2), (std::vector<int>{15, 0xFF}));
  EXPECT_EQ(read.formFeedCode[0], 0xFF);
  EXPECT_EQ(read.normalAttr, 0x17);
  EXPECT_EQ(read.listAttr, 0x17);
  EXPECT_EQ(read.markAttr, 0x10);
  EXPECT_EQ(read.cursorAttr, 0xEE);
  EXPECT_EQ(read.mouseScrollSpeed, 40);
  EXPECT_EQ(read.mouseReversed, 1);

  TestApp next(printerToFile());
  next.writeFile("vorn56.dat", file);
  next.startToMainScreen();
  EXPECT_EQ(next.attrAt(3, 1), 0x17);
  EXPECT_EQ(next.attrAt(24, 70), 0xEE);
  EXPECT_EQ(next.text(24, 9, 3), "III");
  EXPECT_EQ(next.text(24, 43, 25), "User Defined Box Graphics");
  next.key(asciiKey('s'));
  next.key(asciiKey('s'));
  EXPECT_EQ(next.text(9, 20, 21), "User Defined Graphics");
  EXPECT_EQ(next.text(9, 44, 5), "*-+-+");
  EXPECT_EQ(next.text(9, 65, 3), "PM3");
  EXPECT_EQ(next.text(11, 64, 5), " OFF ");
  EXPECT_EQ(next.text(13, 64, 8), "Serial  ");
  EXPECT_EQ(next.text(15, 67, 5), " ON  ");
  EXPECT_EQ(next.text(21, 22, 8), "        ") << "no caution on a setting already on";
  next.key(asciiKey('s'));
  EXPECT_EQ(next.text(11, 49, 8), "        ");
  EXPECT_EQ(next.text(14, 49, 4), " 15 ");
  EXPECT_EQ(next.text(15, 49, 12), " 27 120   1 ");
  next.key(keys::esc);
  next.key(keys::esc);
  next.key(keys::esc);
  next.key(ctrlKey('S'));
  EXPECT_EQ(next.text(14, 33, 3), " 40");
}

}  // namespace
}  // namespace kf::test

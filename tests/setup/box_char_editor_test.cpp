// The box character editor through the settings screen's E.
#include "setup/setup_app.h"

namespace kf::test {
namespace {

class BoxCharEditor : public SetupTest {
 protected:
  void SetUp() override {
    t.startToMainScreen();
    openSettingsScreen();
    t.key(asciiKey('e'));
    ASSERT_EQ(t.text(13, 7, 20), "Change IBM Character");
  }
  // Takes twelve bytes by count, with no terminator needed, so a stored space or high byte comes
  // through unchanged.
  std::string boxChars() { return std::string(reinterpret_cast<const char*>(settings().boxChars), 12); }
  bool editorOpen() const { return t.text(13, 7, 20) == "Change IBM Character"; }
};

TEST_F(BoxCharEditor, EnterTwelveTimesChangesNothing) {
  // Eleven Enters pass positions 0 to 10 and leave the editor on the last one; the twelfth Enter
  // closes it.
  for (int i = 0; i < 11; ++i) t.key(keys::enter);
  EXPECT_TRUE(editorOpen());
  t.key(keys::enter);
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(boxChars(), "+++++|-++++#");
}

TEST_F(BoxCharEditor, EqualsForTheHorizontalLineThenEscChangesOnlyThat) {
  // Six Enters pass positions 0 to 5 and stop at index 6, the '-' of the default string.
  for (int i = 0; i < 6; ++i) t.key(keys::enter);
  EXPECT_EQ(t.charAt(13, 30), 0xC4);  // the IBM horizontal line
  EXPECT_EQ(t.charAt(15, 30), '-');
  t.type("=");
  t.key(keys::enter);
  EXPECT_EQ(t.charAt(13, 30), 0xC3);  // on to the left tee
  t.type("x");
  // The x was typed but not confirmed with Enter, so Esc drops it and the left tee stays '+'.
  t.key(keys::esc);
  EXPECT_FALSE(editorOpen());
  EXPECT_EQ(boxChars(), "+++++|=++++#");
}

TEST_F(BoxCharEditor, EachPositionShowsItsIbmCharacterAndTheCurrentOne) {
  // Eleven entries for twelve positions: the last one stands for the other characters above 127
  // and shows text instead, checked after the loop.
  const uint8_t ibm[] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC5, 0xB3, 0xC4, 0xC3, 0xB4, 0xC2, 0xC1};
  const std::string current = "+++++|-++++#";
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(t.charAt(13, 30), ibm[i]) << "position " << i;
    EXPECT_EQ(t.charAt(15, 30), static_cast<uint8_t>(current[i])) << "position " << i;
    t.key(keys::enter);
  }
  EXPECT_EQ(t.text(13, 30, 16), "Other characters");
  EXPECT_EQ(t.text(14, 30, 16), "       above 127");
  EXPECT_EQ(t.text(15, 24, 3), "to:");
  EXPECT_EQ(t.charAt(15, 30), '#');
}

TEST_F(BoxCharEditor, TwoCharactersAtOnePositionKeepTheFirstAndAnyByteIsTaken) {
  t.type("ab");
  // The b is not taken, so the cell after the a stays blank.
  EXPECT_EQ(t.charAt(15, 31), ' ');
  t.key(keys::enter);
  t.type(" ");
  t.key(keys::enter);
  for (int i = 2; i < 11; ++i) t.key(keys::enter);
  // Position 11: positions 0 and 1 took 'a' and a space, and the loop passed 2 to 10 unchanged.
  t.key(asciiKey(static_cast<char>(0xDB)));
  t.key(keys::enter);
  EXPECT_EQ(boxChars(), "a +++|-++++\xDB");
}

}  // namespace
}  // namespace kf::test

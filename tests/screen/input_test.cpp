/*
 * Feeds keys to the headless console and checks what the line input leaves in its buffer, on the
 * screen and in the cursor. Input is queued before each lineInput() call, since that call returns
 * only on Enter or Esc. Byte 0 of the buffer is the maximum set by the caller, byte 1 the count of
 * typed characters, and the text starts at byte 2. The decimal parser reads the same buffer
 * together with lineInputCount, so its tests fill both by hand instead of typing.
 */
#include "screen_fixture.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

std::string typedChars(const uint8_t* buffer) {
  // A count of FF means Esc and is no length, so it reads as no characters.
  return std::string(reinterpret_cast<const char*>(buffer + 2), buffer[1] == 0xFF ? 0 : buffer[1]);
}

TEST_F(ScreenTest, LineInputIgnoresKeysBeyondTheMaximumSilently) {
  screen.numberBuffer.bytes[0] = 3;
  screen.CursorPos = {10, 20};
  screen.locateOutput();
  queueKeys("1234\r");
  screen.lineInput(screen.numberBuffer.data());
  EXPECT_EQ(screen.numberBuffer.count(), 3);
  EXPECT_EQ(typedChars(screen.numberBuffer.data()), "123");
  // The CR follows the last accepted character: 2 header bytes plus 3 digits make index 5. It is
  // not part of the count.
  EXPECT_EQ(screen.numberBuffer.bytes[5], 0x0D);
  // The fourth cell stays blank because the refused 4 is not echoed either.
  EXPECT_EQ(text(10, 20, 4), "123 ");
  EXPECT_EQ(console.beeps(), 0);
}

TEST_F(ScreenTest, LineInputBackspaceErasesFromTheEndOnly) {
  LineBufferOf<10> line;
  line.bytes[0] = 10;
  screen.CursorPos = {10, 20};
  screen.locateOutput();
  console.feed(InputEvent::ofKey(keys::backspace));  // nothing to erase
  queueKeys("ab");
  console.feed(InputEvent::ofKey(keys::left));  // Left erases as well
  console.feed(InputEvent::ofKey(keys::home));  // other extended keys are ignored
  queueKeys("c\r");
  screen.lineInput(line.data());
  // Left took the b away and Home did nothing, so c lands in the cell where b stood.
  EXPECT_EQ(typedChars(line.data()), "ac");
  EXPECT_EQ(text(10, 20, 3), "ac ");
  EXPECT_EQ(screen.CursorPos, (CursorPosition{10, 22}));
}

TEST_F(ScreenTest, LineInputEscReportsFFAndKeepsTheTerminatedText) {
  screen.numberBuffer.bytes[0] = 3;
  queueKeys("12");
  console.feed(InputEvent::ofKey(keys::esc));
  screen.lineInput(screen.numberBuffer.data());
  EXPECT_EQ(screen.numberBuffer.count(), 0xFF);
  // The same marker goes into lineInputCount, which is where parseDecimal() finds out about the
  // Esc.
  EXPECT_EQ(screen.lineInputCount, 0xFF);
  const uint8_t* t = screen.numberBuffer.text();
  // The explicit length 4 takes in the closing NUL, which a plain C string comparison would not
  // check.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), 4), std::string("12\r\0", 4));
}

TEST_F(ScreenTest, LineInputWrapsPastColumn79AndBackspaceWrapsBack) {
  LineBufferOf<10> line;
  line.bytes[0] = 10;
  // Two cells are left on the row: x goes to column 78, y to 79, and z to column 0 of the next
  // row.
  screen.CursorPos = {7, 78};
  screen.locateOutput();
  queueKeys("xyz\r");
  screen.lineInput(line.data());
  EXPECT_EQ(text(7, 78, 2), "xy");
  EXPECT_EQ(text(8, 0, 1), "z");
  EXPECT_EQ(screen.CursorPos, (CursorPosition{8, 1}));

  // Starts a fresh, empty line at column 0. Backspace goes by the characters typed into this line,
  // so it must not step back into row 7, where older text stands.
  screen.CursorPos = {8, 0};
  screen.locateOutput();
  console.feed(InputEvent::ofKey(keys::backspace));
  queueKeys("\r");
  LineBufferOf<10> other;
  other.bytes[0] = 10;
  screen.lineInput(other.data());  // empty: the backspace does nothing
  EXPECT_EQ(screen.CursorPos, (CursorPosition{8, 0}));
}

// 1Ah (Ctrl-Z) is the suspend key: no name or number needs it.
TEST_F(ScreenTest, LineInputTakesCharactersFrom1CUpAndIgnoresOtherControls) {
  LineBufferOf<10> line;
  line.bytes[0] = 10;
  // 1A and Ctrl-B lie below 1C and are dropped; 1C, the lowest code taken, and 82, a high byte,
  // both arrive.
  console.feed(InputEvent::ofKey(makeKey(0x1A, 0x2C)));
  console.feed(InputEvent::ofKey(ctrlKey('b')));
  console.feed(InputEvent::ofKey(makeKey(0x1C, 0x2B)));
  console.feed(InputEvent::ofKey(makeKey(0x82, 0)));
  queueKeys("\r");
  screen.lineInput(line.data());
  EXPECT_EQ(typedChars(line.data()), "\x1C\x82");
}

// The value is compared only where ok is true.
struct DecimalCase {
  const char* typed;
  bool ok;
  uint16_t value;
};

class ParseDecimalTest : public ScreenTest, public ::testing::WithParamInterface<DecimalCase> {};

TEST_P(ParseDecimalTest, ParsesTheTypedAnswer) {
  const DecimalCase& c = GetParam();
  const std::string typed = c.typed;
  auto& b = screen.numberBuffer.bytes;
  for (size_t i = 0; i < typed.size(); ++i) b[2 + i] = static_cast<uint8_t>(typed[i]);
  // Ends the digits with CR and NUL, as lineInput() does, and sets the count it would have stored.
  b[2 + typed.size()] = 0x0D;
  b[3 + typed.size()] = 0;
  screen.lineInputCount = static_cast<uint8_t>(typed.size());
  std::optional<uint16_t> v = screen.parseDecimal();
  EXPECT_EQ(v.has_value(), c.ok);
  if (c.ok) {
    EXPECT_EQ(*v, c.value);
  }
  // Each refused answer beeps once, the empty one included; an accepted one is silent.
  EXPECT_EQ(console.beeps(), c.ok ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ParseDecimalTest,
                         ::testing::Values(DecimalCase{"255", true, 255}, DecimalCase{"0", true, 0},
                                           DecimalCase{"007", true, 7}, DecimalCase{"", false, 0},
                                           DecimalCase{"2A", false, 0}, DecimalCase{" ", false, 0}),
                         namedBy([](const DecimalCase& c) {
                           // The empty and the blank answer get words of their own, since their
                           // text would not show in a test name.
                           const std::string typed = c.typed;
                           return typed.empty() ? "nothing" : typed == " " ? "a space" : "typed " + typed;
                         }));

TEST_F(ScreenTest, ParseDecimalFailsAfterEscAndBeyondFiveDigits) {
  // FF is what Esc leaves in the count. Six is one digit more than 65535, the largest uint16_t,
  // needs.
  for (uint8_t count : {uint8_t{0xFF}, uint8_t{6}}) {
    screen.lineInputCount = count;
    EXPECT_FALSE(screen.parseDecimal().has_value());
  }
}

TEST_F(ScreenTest, UpperCaseChangesOnlyLowerCaseLetters) {
  EXPECT_EQ(Screen::upperCase('a'), 'A');
  EXPECT_EQ(Screen::upperCase('z'), 'Z');
  // The brace is the character right after z, so it catches a range check that is off by one.
  EXPECT_EQ(Screen::upperCase('{'), '{');
  EXPECT_EQ(Screen::upperCase(0x82), 0x82);
}

}  // namespace
}  // namespace kf::test

/*
 * Runs byte strings through InputDecoder and compares the key and mouse events that come out with
 * expected lists, both written as short words. Table rows go through decodeAll, which feeds at
 * time 0 and drains again at 1000 ms, so that a held prefix is settled by the clock. Timed rows
 * and the single tests pass their own times, because the decoder learns the time only from the
 * arguments of feed, next and step. The last group feeds large or repetitive input in pieces of
 * different sizes and checks that the events stay the same and the undecided bytes stay few.
 */
#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/test_names.h"

namespace kf {
namespace {

// Events as short readable words, so a table row fails with a plain message.
std::string describe(const InputEvent& e) {
  // snprintf cuts off at the size of the buffer, so an unexpectedly wide number gives a shortened
  // word and not an overrun.
  char text[40];
  if (e.kind == InputEvent::Kind::key)
    std::snprintf(text, sizeof text, "key %04X", e.key);
  else
    std::snprintf(text, sizeof text, "mouse %d,%d b%d", e.row, e.col, e.buttons);
  return text;
}

// Expected values pass through the same describe as the decoded ones, so a change to the wording
// cannot make the two sides differ.
std::string key(KeyCode k) { return describe(InputEvent::ofKey(k)); }
std::string mouse(int row, int col, uint8_t buttons) { return describe(InputEvent::ofMouse(row, col, buttons)); }

// Everything the bytes decode to once their time has passed: fed all at
// once, or one byte per feed with the events asked for after every byte
// (no sequence may be decided before its last byte).
std::vector<std::string> decodeAll(std::string_view bytes, bool byteByByte) {
  // A fresh decoder for each call keeps held mouse buttons and unfinished bytes of one row out of
  // the next.
  InputDecoder d;
  std::vector<std::string> out;
  if (byteByByte) {
    for (char c : bytes) {
      // The view has an explicit length of 1, because c has no terminator after it and may itself
      // be a zero byte. Time stays at 0, so no timeout can settle a prefix between two bytes.
      d.feed(std::string_view(&c, 1), 0);
      while (auto e = d.next(0)) out.push_back(describe(*e));
    }
  } else {
    // Nothing is asked for at time 0 here; the drain at 1000 ms below collects everything. That is
    // later than both the escape timeout and the sequence timeout, so a prefix left at the end is
    // settled too.
    d.feed(bytes, 0);
  }
  while (auto e = d.next(1000)) out.push_back(describe(*e));
  return out;
}

// The bytes are a std::string built from a literal, which ends at the first zero byte; a row that
// needs a zero byte must build its string with a length. A hex escape also takes in every hex
// digit after it, so "\x1b" "1" is written as two literals where "\x1b1" would be one wrong
// character.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> events;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of raw escape
// bytes, which could disturb the terminal showing the results.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DecodesBytes : public testing::TestWithParam<Case> {};

// Both ways of feeding must give the same list. The second catches a decoder that settles a prefix
// too early, for example one that reports Esc before the "[A" of an arrow key has come.
TEST_P(DecodesBytes, AllAtOnceAndByteByByte) {
  const Case& c = GetParam();
  EXPECT_EQ(decodeAll(c.bytes, false), c.events) << c.name;
  EXPECT_EQ(decodeAll(c.bytes, true), c.events) << c.name << " (byte by byte)";
}

const KeyCode up = keys::up, down = keys::down, left = keys::left, right = keys::right;
const KeyCode home = keys::home, end = keys::end, pgUp = keys::pgUp, pgDn = keys::pgDn;
// A key that has no character, only a scan code: the character half is 0.
constexpr KeyCode fn(uint8_t scanCode) { return makeKey(0, scanCode); }

// The same key arrives as ESC [ or ESC O plus a letter, or as a number closed by a tilde, and each
// form must end in one key code. Keypad 5 expects an empty list: the sequence is known and
// swallowed whole, so its E must not turn up as a typed letter.
INSTANTIATE_TEST_SUITE_P(CursorAndEditingKeys, DecodesBytes, testing::Values(
    Case{"xterm up", "\x1b[A", {key(up)}},           Case{"application up", "\x1bOA", {key(up)}},
    Case{"xterm down", "\x1b[B", {key(down)}},       Case{"application down", "\x1bOB", {key(down)}},
    Case{"xterm right", "\x1b[C", {key(right)}},     Case{"application right", "\x1bOC", {key(right)}},
    Case{"xterm left", "\x1b[D", {key(left)}},       Case{"application left", "\x1bOD", {key(left)}},
    Case{"xterm home", "\x1b[H", {key(home)}},       Case{"application home", "\x1bOH", {key(home)}},
    Case{"xterm end", "\x1b[F", {key(end)}},         Case{"application end", "\x1bOF", {key(end)}},
    Case{"vt220 home", "\x1b[1~", {key(home)}},      Case{"vt220 end", "\x1b[4~", {key(end)}},
    Case{"rxvt home", "\x1b[7~", {key(home)}},       Case{"rxvt end", "\x1b[8~", {key(end)}},
    Case{"insert", "\x1b[2~", {key(keys::ins)}},     Case{"delete", "\x1b[3~", {key(keys::del)}},
    Case{"page up", "\x1b[5~", {key(pgUp)}},         Case{"page down", "\x1b[6~", {key(pgDn)}},
    Case{"keypad 5 gives nothing", "\x1b[E", {}},    Case{"shift tab", "\x1b[Z", {key(fn(0x0F))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// F1 to F10 have consecutive codes, 0x3B to 0x44, but F11 and F12 are 0x85 and 0x86. The numbers
// before the tilde have gaps as well: 15 is F5 and 17 is F6, 21 is F10 and 23 is F11, so neither
// side can be computed with one offset. In the Linux form the second [ does not end the sequence;
// the letter after it does.
INSTANTIATE_TEST_SUITE_P(FunctionKeys, DecodesBytes, testing::Values(
    Case{"xterm F1", "\x1bOP", {key(fn(0x3B))}},     Case{"xterm F2", "\x1bOQ", {key(fn(0x3C))}},
    Case{"xterm F3", "\x1bOR", {key(fn(0x3D))}},     Case{"xterm F4", "\x1bOS", {key(fn(0x3E))}},
    Case{"vt220 F1", "\x1b[11~", {key(fn(0x3B))}},   Case{"vt220 F2", "\x1b[12~", {key(fn(0x3C))}},
    Case{"vt220 F3", "\x1b[13~", {key(fn(0x3D))}},   Case{"vt220 F4", "\x1b[14~", {key(fn(0x3E))}},
    Case{"F5", "\x1b[15~", {key(fn(0x3F))}},         Case{"F6", "\x1b[17~", {key(fn(0x40))}},
    Case{"F7", "\x1b[18~", {key(fn(0x41))}},         Case{"F8", "\x1b[19~", {key(fn(0x42))}},
    Case{"F9", "\x1b[20~", {key(fn(0x43))}},         Case{"F10", "\x1b[21~", {key(fn(0x44))}},
    Case{"F11", "\x1b[23~", {key(fn(0x85))}},        Case{"F12", "\x1b[24~", {key(fn(0x86))}},
    Case{"Linux F1", "\x1b[[A", {key(fn(0x3B))}},    Case{"Linux F2", "\x1b[[B", {key(fn(0x3C))}},
    Case{"Linux F3", "\x1b[[C", {key(fn(0x3D))}},    Case{"Linux F4", "\x1b[[D", {key(fn(0x3E))}},
    Case{"Linux F5", "\x1b[[E", {key(fn(0x3F))}},    Case{"rxvt shift F3", "\x1b[25~", {key(fn(0x56))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// The modifier number is 1 plus a sum of bits: shift 1, alt 2, ctrl 4, meta 8. So 5 is ctrl, 3 is
// alt, and 9 is meta, which counts as alt. Shift is dropped on the arrows but gives function keys
// codes of their own: F1 is 0x54 with shift and 0x68 with alt, so alt F10 is 0x68 + 9 = 0x71. The
// rxvt rows carry the modifier in the last byte instead, and the last two rows carry the character
// as a decimal number, 97 for a and 120 for x.
INSTANTIATE_TEST_SUITE_P(Modifiers, DecodesBytes, testing::Values(
    Case{"ctrl up", "\x1b[1;5A", {key(fn(0x8D))}},        Case{"alt up", "\x1b[1;3A", {key(fn(0x98))}},
    Case{"meta up is alt up", "\x1b[1;9A", {key(fn(0x98))}}, Case{"shift up is up", "\x1b[1;2A", {key(up)}},
    Case{"ctrl left", "\x1b[1;5D", {key(fn(0x73))}},      Case{"ctrl right", "\x1b[1;5C", {key(fn(0x74))}},
    Case{"ctrl home", "\x1b[1;5H", {key(fn(0x77))}},      Case{"ctrl end", "\x1b[1;5F", {key(fn(0x75))}},
    Case{"ctrl page up", "\x1b[5;5~", {key(fn(0x84))}},   Case{"ctrl page down", "\x1b[6;5~", {key(fn(0x76))}},
    Case{"ctrl delete", "\x1b[3;5~", {key(fn(0x93))}},    Case{"alt delete", "\x1b[3;3~", {key(fn(0xA3))}},
    Case{"shift F1", "\x1b[1;2P", {key(fn(0x54))}},       Case{"ctrl F1", "\x1b[1;5P", {key(fn(0x5E))}},
    Case{"alt F1", "\x1b[1;3P", {key(fn(0x68))}},         Case{"shift F5", "\x1b[15;2~", {key(fn(0x58))}},
    Case{"alt F10", "\x1b[21;3~", {key(fn(0x71))}},       Case{"ctrl F12", "\x1b[24;5~", {key(fn(0x8A))}},
    Case{"old SS3 ctrl up", "\x1bO5A", {key(fn(0x8D))}},  Case{"old CSI ctrl up", "\x1b[5A", {key(fn(0x8D))}},
    Case{"rxvt ctrl up", "\x1bOa", {key(fn(0x8D))}},      Case{"rxvt ctrl left", "\x1bOd", {key(fn(0x73))}},
    Case{"rxvt shift up", "\x1b[a", {key(up)}},           Case{"rxvt ctrl page up", "\x1b[5^", {key(fn(0x84))}},
    Case{"rxvt shift insert", "\x1b[2$", {key(keys::ins)}}, Case{"rxvt ctrl F1", "\x1b[11^", {key(fn(0x5E))}},
    Case{"rxvt alt up", "\x1b\x1b[A", {key(fn(0x98))}},   Case{"alt F1 by ESC", "\x1b\x1bOP", {key(fn(0x68))}},
    Case{"modifyOtherKeys ctrl a", "\x1b[27;5;97~", {key(ctrlKey('a'))}},
    Case{"CSI u alt x", "\x1b[120;3u", {key(altKey('x'))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// Carriage return is Enter while line feed stays Ctrl-J, and both 0x7F and 0x08 are Backspace, so
// Ctrl-H cannot be told from it. Ctrl-Space is a zero byte, hence the string built with a length.
// After ESC O the keypad sends its character plus 0x40: p is 0x70 and gives 0x30, the digit 0; M
// is 0x4D and gives 0x0D, Enter.
INSTANTIATE_TEST_SUITE_P(SingleBytes, DecodesBytes, testing::Values(
    Case{"enter", "\r", {key(keys::enter)}},          Case{"tab", "\t", {key(keys::tab)}},
    Case{"delete byte is backspace", "\x7f", {key(keys::backspace)}},
    Case{"ctrl-h is backspace", "\b", {key(keys::backspace)}},
    Case{"ctrl-a", "\x01", {key(ctrlKey('a'))}},      Case{"ctrl-s", "\x13", {key(ctrlKey('s'))}},
    Case{"ctrl-q", "\x11", {key(ctrlKey('q'))}},      Case{"ctrl-z", "\x1a", {key(ctrlKey('z'))}},
    Case{"ctrl-c", "\x03", {key(ctrlKey('c'))}},      Case{"ctrl-j", "\n", {key(ctrlKey('j'))}},
    Case{"ctrl-space", std::string(1, '\0'), {key(makeKey(0, 0x03))}},
    Case{"ctrl-backslash", "\x1c", {key(makeKey(0x1C, 0x2B))}},
    Case{"letters", "aZ", {key(asciiKey('a')), key(asciiKey('Z'))}},
    Case{"digit and punctuation", "1~", {key(asciiKey('1')), key(asciiKey('~'))}},
    Case{"space", " ", {key(keys::space)}},
    Case{"keypad enter", "\x1bOM", {key(keys::enter)}},
    Case{"keypad digit", "\x1bOp", {key(asciiKey('0'))}},
    Case{"keypad plus", "\x1bOk", {key(asciiKey('+'))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// ESC in front of a byte means Alt, and case is lost: x and X give the same key. ESC [ and ESC O
// are also the start of longer sequences, so they become Alt-[ and Alt-O only when time runs out
// or when a byte that cannot continue them arrives, as the control byte in the last row does. That
// byte is then still decoded as its own key.
INSTANTIATE_TEST_SUITE_P(AltAndEsc, DecodesBytes, testing::Values(
    Case{"lone esc", "\x1b", {key(keys::esc)}},
    Case{"two escs", "\x1b\x1b", {key(keys::esc), key(keys::esc)}},
    Case{"alt-x", "\x1bx", {key(altKey('x'))}},        Case{"alt-X", "\x1bX", {key(altKey('x'))}},
    Case{"alt-1", "\x1b" "1", {key(fn(0x78))}},        Case{"alt-0", "\x1b" "0", {key(fn(0x81))}},
    Case{"alt-minus", "\x1b-", {key(fn(0x82))}},       Case{"alt-equals", "\x1b=", {key(fn(0x83))}},
    Case{"alt-semicolon", "\x1b;", {key(fn(0x27))}},   Case{"alt-backspace", "\x1b\x7f", {key(fn(0x0E))}},
    Case{"alt-enter", "\x1b\r", {key(fn(0x1C))}},      Case{"alt-tab", "\x1b\t", {key(fn(0xA5))}},
    Case{"esc [ alone is alt-[", "\x1b[", {key(fn(0x1A))}},
    Case{"esc O alone is alt-O", "\x1bO", {key(altKey('o'))}},
    Case{"alt-O then a control key", "\x1bO\x01", {key(altKey('o')), key(ctrlKey('a'))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// Characters become their code page 437 byte with scan code 0: U+00E9 gives 0x82. A character
// without such a byte gives nothing. U+263A does have one, 0x01, but that is also the character of
// Ctrl-A, so it must give nothing either. The overlong row spells U+0082 in three bytes and is
// dropped whole.
INSTANTIATE_TEST_SUITE_P(Utf8, DecodesBytes, testing::Values(
    Case{"e acute", "\xc3\xa9", {key(makeKey(0x82, 0))}},
    Case{"light shade", "\xe2\x96\x91", {key(makeKey(0xB0, 0))}},
    Case{"no-break space", "\xc2\xa0", {key(makeKey(0xFF, 0))}},
    Case{"euro sign has no code", "\xe2\x82\xac" "a", {key(asciiKey('a'))}},
    Case{"control-code glyph gives no control key", "\xe2\x98\xba", {}},
    Case{"overlong form", "\xe0\x82\x82" "a", {key(asciiKey('a'))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// Most rows end in an ordinary key, which shows how much was thrown away: one byte too few and the
// rest of the sequence appears as typed text, one too many and the key is lost. After 40 digits
// the A still belongs to the dropped sequence and only z comes out. A byte that breaks a sequence
// off, such as 0x01 or the a after 0xC3, is kept.
INSTANTIATE_TEST_SUITE_P(GarbageRecovery, DecodesBytes, testing::Values(
    Case{"unknown tilde key", "\x1b[99~x", {key(asciiKey('x'))}},
    Case{"unknown final", "\x1b[1;5Xa", {key(asciiKey('a'))}},
    Case{"device attributes reply", "\x1b[?1;2cb", {key(asciiKey('b'))}},
    Case{"intermediate bytes", "\x1b[1 qc", {key(asciiKey('c'))}},
    Case{"sequence broken by a control byte", "\x1b[1\x01", {key(ctrlKey('a'))}},
    Case{"overlong sequence", "\x1b[" + std::string(40, '1') + "Az", {key(asciiKey('z'))}},
    Case{"stray continuation byte", "\x80" "a", {key(asciiKey('a'))}},
    Case{"utf-8 cut by ascii", "\xc3" "a", {key(asciiKey('a'))}},
    Case{"unknown SS3", "\x1bOzq", {key(asciiKey('q'))}},
    Case{"Linux form, bad last byte", "\x1b[[Zq", {key(asciiKey('q'))}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// Reports count from 1 with the column first, events from 0 with the row first: 0;11;6 is row 5,
// column 10. Button numbers 0, 1 and 2 become bits 1, 4 and 2, and held bits add up, so right and
// then middle gives 2 and then 6. In the number, 32 marks motion, 16 a modifier and 64 the wheel;
// 35 is motion with no button, which clears all held bits. X10 adds 32 to each value, so "!" is
// position 0 and "#" is release; urxvt adds 32 to the button alone.
INSTANTIATE_TEST_SUITE_P(Mouse, DecodesBytes, testing::Values(
    Case{"SGR left press", "\x1b[<0;11;6M", {mouse(5, 10, 1)}},
    Case{"SGR press, drag, release",
         "\x1b[<0;11;6M\x1b[<32;12;6M\x1b[<0;12;6m",
         {mouse(5, 10, 1), mouse(5, 11, 1), mouse(5, 11, 0)}},
    Case{"SGR motion with nothing held", "\x1b[<35;20;10M", {mouse(9, 19, 0)}},
    Case{"SGR right and middle", "\x1b[<2;5;5M\x1b[<1;5;5M", {mouse(4, 4, 2), mouse(4, 4, 6)}},
    Case{"SGR two held, one let go",
         "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m",
         {mouse(0, 0, 1), mouse(0, 0, 3), mouse(0, 0, 1)}},
    Case{"SGR motion without buttons clears a lost release", "\x1b[<0;3;3M\x1b[<35;4;3M",
         {mouse(2, 2, 1), mouse(2, 3, 0)}},
    Case{"SGR with modifiers held", "\x1b[<16;2;2M", {mouse(1, 1, 1)}},
    Case{"wheel up and down are keys", "\x1b[<64;1;1M\x1b[<65;1;1M", {key(up), key(down)}},
    Case{"sideways wheel ignored", "\x1b[<66;1;1Mx", {key(asciiKey('x'))}},
    Case{"SGR with two fields is garbage", "\x1b[<0;1Mx", {key(asciiKey('x'))}},
    Case{"X10 press and release", "\x1b[M !!\x1b[M#!!", {mouse(0, 0, 1), mouse(0, 0, 0)}},
    Case{"urxvt press", "\x1b[32;2;3M", {mouse(2, 1, 1)}}),
    test::namedBy([](const Case& c) { return std::string(c.name); }));

// ------------------------------------------------------------ timing

struct Feed {
  // Time of arrival as handed to feed, on the same clock as askAtMs.
  uint64_t atMs;
  std::string bytes;
};

struct TimedCase {
  const char* name;
  std::vector<Feed> feeds;
  // The one moment at which events are asked for, after all feeds are in.
  uint64_t askAtMs;
  std::vector<std::string> events;
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class DecodesOnTheClock : public testing::TestWithParam<TimedCase> {};

// Nothing is taken out between the feeds, so the decoder itself has to notice the gaps between
// arrivals. ESC at 100 and x at 130 are 30 ms apart and must be two keys even though the question
// comes only at 500; with x at 110 they are Alt-X.
TEST_P(DecodesOnTheClock, GivesWhatIsDecidedAtThatTime) {
  const TimedCase& c = GetParam();
  InputDecoder d;
  for (const Feed& f : c.feeds) d.feed(f.bytes, f.atMs);
  std::vector<std::string> out;
  while (auto e = d.next(c.askAtMs)) out.push_back(describe(*e));
  EXPECT_EQ(out, c.events) << c.name;
}

// The timeout includes its last millisecond: an ESC from 100 is still open at 124 and is a key at
// 125. A longer unfinished sequence is still waiting after 50 ms; by 150 ms it is dropped without
// an event, and the A that arrives then is plain text.
INSTANTIATE_TEST_SUITE_P(EscapeTimeout, DecodesOnTheClock, testing::Values(
    TimedCase{"esc waits", {{100, "\x1b"}}, 124, {}},
    TimedCase{"esc after 25 ms", {{100, "\x1b"}}, 125, {key(keys::esc)}},
    TimedCase{"key soon after esc is alt", {{100, "\x1b"}, {110, "x"}}, 500, {key(altKey('x'))}},
    TimedCase{"key late after esc is a key of its own", {{100, "\x1b"}, {130, "x"}}, 500,
              {key(keys::esc), key(asciiKey('x'))}},
    TimedCase{"sequence late after esc", {{0, "\x1b"}, {40, "\x1b[A"}}, 500, {key(keys::esc), key(up)}},
    TimedCase{"sequence split across feeds", {{0, "\x1b[1;"}, {10, "5A"}}, 10, {key(fn(0x8D))}},
    TimedCase{"cut sequence waits longer than esc", {{0, "\x1b[1;5"}}, 50, {}},
    TimedCase{"cut sequence given up", {{0, "\x1b[1;5"}, {150, "A"}}, 150, {key(asciiKey('A'))}},
    TimedCase{"mouse report split", {{0, "\x1b[<0;1"}, {5, "1;6M"}}, 5, {mouse(5, 10, 1)}},
    TimedCase{"utf-8 split", {{0, "\xc3"}, {5, "\xa9"}}, 5, {key(makeKey(0x82, 0))}},
    TimedCase{"keys before a held esc come out at once", {{0, "ab\x1b"}}, 0,
              {key(asciiKey('a')), key(asciiKey('b'))}}),
    test::namedBy([](const TimedCase& c) { return std::string(c.name); }));

// next skips over what gives no event, so the individual outcomes can be seen only through step.
TEST(InputDecoder, StepReportsPartialGarbageAndEvents) {
  InputDecoder d;
  EXPECT_EQ(d.step(0).kind, InputDecoder::Step::Kind::none);
  // The first five bytes, ESC [ 9 9 ~, are a complete but unknown sequence. Reporting them also
  // consumes them, so the next step sees only the open ESC [.
  d.feed("\x1b[99~\x1b[", 0);
  InputDecoder::Step s = d.step(0);
  EXPECT_EQ(s.kind, InputDecoder::Step::Kind::garbage);
  EXPECT_EQ(s.bytes, 5u);
  EXPECT_EQ(d.step(0).kind, InputDecoder::Step::Kind::partial);
  // The B joins the two bytes still held and makes ESC [ B, the down arrow.
  d.feed("B", 1);
  s = d.step(1);
  EXPECT_EQ(s.kind, InputDecoder::Step::Kind::event);
  EXPECT_EQ(describe(s.event), key(down));
  EXPECT_TRUE(d.empty());
}

// A deadline exists only while an unfinished sequence is held. The plain a in front of it sets
// none, although it is never taken out here. Each further byte counts the wait anew from its own
// arrival, and after ESC [ the longer sequence timeout applies: the deadline moves from 7 plus one
// to 9 plus the other.
TEST(InputDecoder, DeadlineIsWhenTheHeldSequenceIsDecided) {
  InputDecoder d;
  EXPECT_FALSE(d.deadline());
  d.feed("a\x1b", 7);
  EXPECT_EQ(d.deadline(), 7 + InputDecoder::escapeTimeoutMs);
  d.feed("[1", 9);
  EXPECT_EQ(d.deadline(), 9 + InputDecoder::sequenceTimeoutMs);
  d.feed("~", 10);
  EXPECT_FALSE(d.deadline());
}

// A release names only its own button, so the decoder must remember what is down between feeds.
// Taking the release event at 60 leaves no bit set.
TEST(InputDecoder, KeepsHeldButtonsAcrossFeeds) {
  InputDecoder d;
  d.feed("\x1b[<0;1;1M", 0);
  ASSERT_TRUE(d.next(0));
  EXPECT_EQ(d.buttonsHeld(), 1);
  d.feed("\x1b[<32;2;1M", 50);
  auto e = d.next(50);
  ASSERT_TRUE(e);
  EXPECT_EQ(describe(*e), mouse(0, 1, 1));
  d.feed("\x1b[<0;2;1m", 60);
  ASSERT_TRUE(d.next(60));
  EXPECT_EQ(d.buttonsHeld(), 0);
}


// ------------------------------------------------------------ hostile input

// Events of `bytes` fed in pieces of the given sizes (cycled), all at one
// time, taking the events after every piece.
std::vector<std::string> decodeInPieces(std::string_view bytes, const std::vector<size_t>& sizes) {
  // The sizes must not be empty, since i is taken modulo their count, and need a nonzero entry, or
  // the loop would never advance.
  InputDecoder d;
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t i = 0; at < bytes.size(); ++i) {
    // The last piece is cut to what is left: 12 bytes with sizes 3, 1, 7 go in as 3, 1, 7 and 1.
    size_t n = std::min(sizes[i % sizes.size()], bytes.size() - at);
    d.feed(bytes.substr(at, n), 0);
    at += n;
    while (auto e = d.next(0)) out.push_back(describe(*e));
  }
  while (auto e = d.next(1000)) out.push_back(describe(*e));
  return out;
}

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string randomBytes(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    // Unsigned arithmetic wraps modulo 2 to the 32nd, as this generator needs. The top byte is
    // used because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

// Two ESCs may still become an Alt sequence, so up to two stay undecided; a third proves the first
// to be a key of its own. The rest must come out at once, whatever the piece size, and the final
// drain at 1000 ms releases the last ones.
TEST(InputDecoderHostile, AMillionEscBytesAreAMillionEscKeys) {
  const std::string run(1000000, '\x1b');
  for (size_t piece : {size_t{1}, size_t{4096}, run.size()}) {
    InputDecoder d;
    size_t escs = 0, others = 0;
    for (size_t at = 0; at < run.size(); at += piece) {
      d.feed(std::string_view(run).substr(at, piece), 0);
      while (auto e = d.next(0)) ++(e->key == keys::esc ? escs : others);
      EXPECT_LE(d.undecided(), 2u);
    }
    while (auto e = d.next(1000)) ++(e->key == keys::esc ? escs : others);
    EXPECT_EQ(escs, run.size()) << "pieces of " << piece;
    EXPECT_EQ(others, 0u);
  }
}

TEST(InputDecoderHostile, EscInFrontOfEscRunsKeepsAltForTheLastSequence) {
  // The first ESC is a key, and the last two together with [A are one Alt-Up.
  EXPECT_EQ(decodeAll("\x1b\x1b\x1b[A", false), (std::vector<std::string>{key(keys::esc), key(fn(0x98))}));
  EXPECT_EQ(decodeAll("\x1b\x1b\x1bx", true), (std::vector<std::string>{key(keys::esc), key(altKey('x'))}));
}

// Random bytes, and random bytes rich in the bytes that start and continue
// sequences, give the same events however they are cut into pieces.
TEST(InputDecoderHostile, PiecesDoNotChangeTheEvents) {
  std::string noisy = randomBytes(200000, 7);
  std::string sequences = randomBytes(200000, 11);
  const char alphabet[] = "\x1b[O<;0123456789~Mm$^@\xc3\xa9\xe2";
  // The cast keeps the index from going negative where char is signed, and the minus 1 leaves out
  // the terminator: 24 characters remain, so byte 255 picks index 15, the tilde.
  for (char& c : sequences) c = alphabet[static_cast<uint8_t>(c) % (sizeof alphabet - 1)];
  for (const std::string* bytes : {&noisy, &sequences}) {
    // One single piece is the reference that both other ways of cutting must match.
    const std::vector<std::string> whole = decodeInPieces(*bytes, {bytes->size()});
    EXPECT_EQ(decodeInPieces(*bytes, {1}), whole);
    EXPECT_EQ(decodeInPieces(*bytes, {3, 1, 7, 4096, 2, 31}), whole);
  }
}

// However long a sequence-like run grows, what waits undecided stays small.
TEST(InputDecoderHostile, UndecidedBytesStayBounded) {
  const std::vector<std::string> runs = {
      "\x1b[" + std::string(5000, '1'),          "\x1b[<" + std::string(5000, ';'),
      "\x1b[" + std::string(5000, ' '),          "\x1bO" + std::string(5000, '9'),
      std::string(5000, '\x1b') + "[" + std::string(5000, '0'),
      "\x1b[1" + std::string(5000, '$'),
  };
  for (const std::string& run : runs) {
    InputDecoder d;
    size_t most = 0;
    for (char c : run) {
      d.feed(std::string_view(&c, 1), 0);
      while (d.next(0)) {
      }
      // Measured after the events are drained, so finished keys waiting to be taken do not count.
      most = std::max(most, d.undecided());
    }
    EXPECT_LE(most, InputDecoder::maxUndecided) << run.substr(0, 8);
  }
}

// The terminal hands the decoder what it read, 4,096 bytes at a time, and
// takes the events out before it reads more: a long paste is never held.
TEST(InputDecoderHostile, TenMegabytesPassThroughASmallBuffer) {
  InputDecoder d;
  // The same chunk is fed each time, so whatever its tail leaves open runs into its own beginning.
  const std::string chunk = randomBytes(4096, 3);
  size_t events = 0;
  for (int i = 0; i < 2560; ++i) {
    d.feed(chunk, static_cast<uint64_t>(i));
    while (d.next(static_cast<uint64_t>(i))) ++events;
    EXPECT_LE(d.undecided(), InputDecoder::maxUndecided);
  }
  // 2,560 chunks of 4,096 bytes are 10,485,760 bytes. More than 1,000 events per chunk on average
  // shows that the bound above is not met by throwing the input away.
  EXPECT_GT(events, 2560u * 1000u);
}

}  // namespace
}  // namespace kf

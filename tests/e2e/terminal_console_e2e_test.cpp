// The terminal console for real: the probe program (console_probe.cpp) runs
// in tmux under a shell that, once it ends, prints its exit status and the
// terminal modes, so that every way out can be checked for a terminal
// given back as it was found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <set>
#include <sstream>

#include "e2e/console_probe.h"
#include "e2e/e2e_support.h"
#include "e2e/process_runner.h"
#include "e2e/tmux_session.h"

namespace kf::e2e {
namespace {

// The path of the running test binary, read from the /proc/self/exe link; it goes into
// consoleProbeCommand to make the probe's command line. A failed read gives an empty string.
std::string thisProgram() {
  char path[PATH_MAX];
  // readlink writes no terminating null, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Splits the text at white space so that terminal modes can be looked up as whole words. A plain
// substring search would find "echo" inside "-echo" and take a mode that is off for one that is
// on.
std::set<std::string> words(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

class TerminalConsoleE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts the probe with these environment settings; `jobControl` runs it
  // as a job of its own, which a stop signal can really stop, and brings
  // it back with fg once the test presses Enter.
  void startProbe(const std::string& env = "LC_ALL=C.UTF-8", bool jobControl = false) {
    std::string probe = "env " + env + " " + consoleProbeCommand(thisProgram());
    std::string script = jobControl ? "set -m; echo before; " + probe +
                                          "; echo \"stopped $?\"; stty -a; read x; fg; echo \"probe exit $?\"; "
                                          "stty -a; sleep 60"
                                    : "ulimit -c 0; echo before; " + probe +
                                          "; echo \"probe exit $?\"; stty -a; sleep 60";
    ASSERT_TRUE(session.start("sh -c '" + script + "'"));
    ASSERT_TRUE(session.waitForText("probe pid=")) << session.capture();
    const std::string first = session.captureLines().at(0);
    pid = std::atoi(first.c_str() + first.find("pid=") + 4);
    ASSERT_TRUE(isTheProbe(pid)) << "no probe at pid " << pid << "\n" << session.capture();
  }

  // A process of this test program that runs the probe (and not this test).
  static bool isTheProbe(int candidate) {
    if (candidate <= 1 || candidate == ::getpid()) return false;
    const std::string commandLine = slurp("/proc/" + std::to_string(candidate) + "/cmdline");
    return commandLine.find("--gtest_filter=ConsoleProbe.DISABLED_Run") != std::string::npos;
  }

  // Only to the probe, checked again just before: never to a pid that is
  // not it (0 or a negative pid would reach a whole process group).
  void sendSignal(const char* name) {
    ASSERT_TRUE(isTheProbe(pid)) << "no probe at pid " << pid;
    ASSERT_EQ(runProcess({"kill", std::string("-") + name, std::to_string(pid)}).exitCode, 0);
  }

  // Sends keys and waits for the probe to list the event it made of them.
  void expectEvent(const std::function<bool()>& send, const std::string& event) {
    // A failed send returns before the counter moves, so the numbers stay in step with the probe's
    // list.
    ASSERT_TRUE(send());
    char line[64];
    // The number makes every expected line distinct, so an older line for the same key cannot
    // satisfy the wait. The first event is "01 ...", the hundredth "00 ...". An extra event that
    // the probe lists would shift the numbers and fail the next expectation.
    std::snprintf(line, sizeof line, "%02d %s", ++events % 100, event.c_str());
    EXPECT_TRUE(session.waitForText(line, 2000)) << "expected " << line << "\n" << session.capture();
  }
  void expectKey(const std::string& keyName, const std::string& event) {
    expectEvent([&] { return session.sendKeys({keyName}); }, event);
  }
  void expectBytes(const std::string& bytes, const std::string& event) {
    expectEvent([&] { return session.sendBytes(bytes); }, event);
  }

  // The probe has ended with this status and the terminal is back in the
  // shell's modes, on the shell's screen.
  void expectTerminalGivenBack(const std::string& exitLine) {
    ASSERT_TRUE(session.waitForText(exitLine)) << session.capture();
    // The exit line is printed before stty runs; "speed" is in the first line of stty's output, so
    // this waits for the modes to start arriving.
    ASSERT_TRUE(session.waitForText("speed")) << session.capture();
    std::string screen = session.capture();
    // "before" was printed ahead of the probe, so finding it again, with the probe's header gone,
    // shows that the shell's screen came back.
    EXPECT_NE(screen.find("before"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("probe pid="), std::string::npos) << screen;
    std::set<std::string> modes = words(screen);
    // stty prints a mode that is off with a minus sign in front. The plain word has to be there
    // and the negated one must not.
    for (const char* on : {"icanon", "isig", "echo", "ixon", "icrnl", "opost"})
      EXPECT_TRUE(modes.count(on)) << on << "\n" << screen;
    for (const char* off : {"-icanon", "-isig", "-echo", "-ixon", "-icrnl", "-opost"})
      EXPECT_FALSE(modes.count(off)) << off << "\n" << screen;
  }

  TmuxSession session;
  int pid = 0;
  int events = 0;
};

TEST_F(TerminalConsoleE2E, DrawsEveryCodePageGlyph) {
  startProbe();
  std::vector<std::string> rows = session.captureLines();
  EXPECT_NE(rows[0].find("mode=colour16 utf8=1"), std::string::npos) << rows[0];
  const char* expected[8] = {
      " \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
      "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC",
      " !\"#$%&'()*+,-./0123456789:;<=>?",
      "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_",
      "`abcdefghijklmnopqrstuvwxyz{|}~\u2302",
      "\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4\u00C5"
      "\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7\u0192",
      "\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB"
      "\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B\u2510",
      "\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C\u2567"
      "\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590\u2580",
      "\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229"
      "\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0",
  };
  // Row 2 + i holds the 32 codes from 32 * i on: 'B' is 42h = 66, so it stands on row 4, column 2.
  // rfind from position 0 tests for a prefix, so a row may have more text to the right of the
  // glyphs.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rows.at(2 + i).rfind(expected[i], 0), 0u) << "row " << 2 + i << ": " << rows.at(2 + i);
}

TEST_F(TerminalConsoleE2E, DrawsColoursBlinkAndThePointer) {
  startProbe();
  std::string row11;
  {
    std::istringstream in(session.captureWithAttributes());
    // Each getline overwrites the string, so after twelve reads it holds row 11.
    for (int i = 0; i <= 11; ++i) std::getline(in, row11);
  }
  // 1Eh yellow on blue, 4Fh bright white on red, 70h black on grey,
  // 01h blue on black, 8Fh blinking bright white.
  EXPECT_NE(row11.find("\x1b[93m\x1b[44mA\x1b[97m\x1b[41mA\x1b[30m\x1b[47mA\x1b[34m\x1b[40mA"), std::string::npos)
      << row11;
  // Bit 7 of 8Fh is the blink bit and SGR 5 is blinking. The search takes just the end of the
  // sequence, whatever other codes share it.
  EXPECT_NE(row11.find("5m"), std::string::npos) << row11;
  // 35 is 32 for motion plus 3 for no button. SGR reports give column then row, counted from 1,
  // while the probe lists row then column from 0: 3;5 becomes 4,2.
  expectBytes("\x1b[<35;3;5M", "mouse 4,2 b0");  // over the code 0x42 ('B') on grey
  std::istringstream in(session.captureWithAttributes());
  std::string row4;
  for (int i = 0; i <= 4; ++i) std::getline(in, row4);
  EXPECT_NE(row4.find("\x1b[30m\x1b[47mB"), std::string::npos) << row4;  // 07h inverted is 70h
}

TEST_F(TerminalConsoleE2E, PlacesAndHidesTheCursorAndRingsTheBell) {
  startProbe();
  // tmux counts from 0 too: column 5, row 12, and a flag of 1 for a visible cursor.
  EXPECT_EQ(session.tmux({"display-message", "-p", "#{cursor_x},#{cursor_y},#{cursor_flag}"}), "5,12,1\n");
  EXPECT_EQ(session.tmux({"display-message", "-p", "#{window_bell_flag}"}), "0\n");
  expectKey("b", "key 3062");
  // There is no wait for the bell itself: the flag is read as soon as the key's line shows, so the
  // bell has to reach tmux no later than that line.
  EXPECT_EQ(session.tmux({"display-message", "-p", "#{window_bell_flag}"}), "1\n");
  expectKey("h", "key 2368");
  EXPECT_EQ(session.tmux({"display-message", "-p", "#{cursor_flag}"}), "0\n");
}

TEST_F(TerminalConsoleE2E, MonochromeWithNoColor) {
  // Both settings go to env in one string. TERM still names a 256-colour terminal here, so it is
  // NO_COLOR that brings the monochrome mode.
  startProbe("LC_ALL=C.UTF-8 NO_COLOR=1");
  EXPECT_NE(session.captureLines()[0].find("mode=mono"), std::string::npos);
  std::istringstream in(session.captureWithAttributes());
  std::string row11;
  for (int i = 0; i <= 11; ++i) std::getline(in, row11);
  EXPECT_EQ(row11.find("44m"), std::string::npos) << row11;  // no colours at all
  EXPECT_NE(row11.find("7m"), std::string::npos) << row11;   // 70h reverse
  EXPECT_NE(row11.find("4m"), std::string::npos) << row11;   // 01h underline
}

TEST_F(TerminalConsoleE2E, AsciiStandInsWithoutUtf8) {
  startProbe("LC_ALL=C");
  std::vector<std::string> rows = session.captureLines();
  EXPECT_NE(rows[0].find("utf8=0"), std::string::npos) << rows[0];
  // Row 7 holds codes A0h to BFh and row 8 C0h to DFh. Accented letters lose their accents, box
  // corners and joints become +, and solid blocks become #. The comparison is of the whole row, so
  // each glyph must take exactly one column.
  EXPECT_EQ(rows.at(7), "aiounNao?--%%!<>.:#|++++++|+++++");
  EXPECT_EQ(rows.at(8), "++++-++++++++=+++++++++++++#####");
}

// A key code has the scan code in its high byte and the character in its low byte, which is 0 for
// keys without one: Ctrl-A is 1Eh with 01h, Up is 48h with 00h.
TEST_F(TerminalConsoleE2E, DecodesKeysAsPcKeyCodes) {
  startProbe();
  expectKey("Up", "key 4800");
  expectKey("F1", "key 3B00");
  expectKey("F12", "key 8600");
  expectKey("C-Up", "key 8D00");
  expectKey("S-F1", "key 5400");
  expectKey("M-F1", "key 6800");
  expectKey("NPage", "key 5100");
  expectKey("DC", "key 5300");
  expectKey("BTab", "key 0F00");
  expectKey("C-a", "key 1E01");
  expectKey("M-x", "key 2D00");
  // ESC also begins the sequences of other keys. Since expectKey waits for the event before the
  // next key is sent, Enter's byte cannot follow closely enough to be read as Alt with Enter.
  expectKey("Escape", "key 011B");
  expectKey("Enter", "key 1C0D");
  expectKey("BSpace", "key 0E08");
  expectKey("Tab", "key 0F09");
  expectKey("a", "key 1E61");
  // Keys that would be signals or flow control in a cooked terminal.
  expectKey("C-c", "key 2E03");
  expectKey("C-z", "key 2C1A");
  expectKey("C-s", "key 1F13");
  expectKey("C-q", "key 1011");
  expectKey("C-\\", "key 2B1C");
  // Two UTF-8 bytes make one event, with the character's code page number and no scan code: é is
  // the third glyph of the row that starts at 80h, hence 82h.
  expectEvent([&] { return session.sendText("\u00e9"); }, "key 0082");
  // In this sequence 5 is 1 plus 4 for Ctrl, and D is the left arrow.
  expectBytes("\x1b[1;5D", "key 7300");
}

TEST_F(TerminalConsoleE2E, ReportsMouseButtonsAndMotion) {
  startProbe();
  // The number after b is a mask of the buttons held: 1 for left, 2 for right. A final M is a
  // press, or motion when 32 is added, and a final m is a release. So left, then right as well,
  // gives 1 and 3; releasing left leaves 2, and releasing right leaves 0.
  expectBytes("\x1b[<0;11;6M", "mouse 5,10 b1");
  expectBytes("\x1b[<32;15;8M", "mouse 7,14 b1");
  expectBytes("\x1b[<2;15;8M", "mouse 7,14 b3");
  expectBytes("\x1b[<0;15;8m", "mouse 7,14 b2");
  expectBytes("\x1b[<2;15;8m", "mouse 7,14 b0");
  // The wheel comes as button 65 and turns into the Down key rather than a mouse event.
  expectBytes("\x1b[<65;1;1M", "key 5000");  // wheel down
}

TEST_F(TerminalConsoleE2E, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  startProbe();
  ASSERT_TRUE(session.resize(60, 20));
  EXPECT_TRUE(session.waitForText("Kestrafon needs a terminal of at least 80x25 characters.")) << session.capture();
  std::vector<std::string> notice = session.captureLines();
  EXPECT_EQ(notice.at(1), "This one is 60x20.");
  EXPECT_EQ(notice.at(2), "Make it larger to go on, or press Ctrl-C to quit.");
  EXPECT_EQ(session.capture().find("probe pid="), std::string::npos);
  // A click or a key on the hidden screen is dropped: nobody saw what it
  // would act on.
  ASSERT_TRUE(session.sendBytes("\x1b[<0;3;3Mk"));
  // Still too small, but a different size, so the notice has to be drawn anew with the new
  // figures.
  ASSERT_TRUE(session.resize(70, 22));
  EXPECT_TRUE(session.waitForText("This one is 70x22.")) << session.capture();
  ASSERT_TRUE(session.resize(100, 30));
  EXPECT_TRUE(session.waitForTextGone("Kestrafon needs")) << session.capture();
  std::vector<std::string> rows = session.captureLines();
  EXPECT_EQ(rows.at(0).rfind("probe pid=", 0), 0u);
  EXPECT_EQ(rows.at(3).rfind(" !\"#$%", 0), 0u) << rows.at(3);  // top left, as it was
  EXPECT_EQ(rows.at(14), "");
  // This is expected as event 01, which also proves that the click and the k sent under the notice
  // were not listed.
  expectKey("F2", "key 3C00");
}

// On the normal screen Ctrl-C is an ordinary key, 2E03. Under the notice it ends the probe with
// 130, which is 128 + 2 for SIGINT.
TEST_F(TerminalConsoleE2E, CtrlCAtTheSmallWindowNoticeEndsTheProgram) {
  startProbe();
  ASSERT_TRUE(session.resize(60, 20));
  ASSERT_TRUE(session.waitForText("press Ctrl-C to quit")) << session.capture();
  ASSERT_TRUE(session.sendKeys({"C-c"}));
  expectTerminalGivenBack("probe exit 130");
}

TEST_F(TerminalConsoleE2E, QuitGivesTheTerminalBack) {
  startProbe();
  ASSERT_TRUE(session.sendKeys({"F10"}));
  expectTerminalGivenBack("probe exit 0");
}

// 143 is 128 + 15, the status a shell gives for a program ended by SIGTERM. The hangup and crash
// tests expect 128 + 1 and 128 + 11 in the same way.
TEST_F(TerminalConsoleE2E, TerminateSignalGivesTheTerminalBack) {
  startProbe();
  sendSignal("TERM");
  expectTerminalGivenBack("probe exit 143");
}

TEST_F(TerminalConsoleE2E, HangupGivesTheTerminalBack) {
  startProbe();
  sendSignal("HUP");
  expectTerminalGivenBack("probe exit 129");
}

TEST_F(TerminalConsoleE2E, CrashGivesTheTerminalBack) {
  startProbe();
  sendSignal("SEGV");
  expectTerminalGivenBack("probe exit 139");
}

TEST_F(TerminalConsoleE2E, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  startProbe("LC_ALL=C.UTF-8", true);
  sendSignal("TSTP");
  // The signal sent is TSTP, yet the status names SIGSTOP, so the stop itself comes from a second
  // signal, by which time the terminal must be restored.
  expectTerminalGivenBack("stopped 147");  // 128 + SIGSTOP
  ASSERT_TRUE(session.sendKeys({"Enter"}));  // the shell brings the probe back
  // expectTerminalGivenBack has just seen this header gone, so its return means that the probe has
  // drawn its screen again.
  ASSERT_TRUE(session.waitForText("probe pid=")) << session.capture();
  EXPECT_NE(session.capture().find("\u263A\u263B"), std::string::npos);
  expectKey("Up", "key 4800");
  ASSERT_TRUE(session.sendKeys({"F10"}));
  EXPECT_TRUE(session.waitForText("probe exit 0")) << session.capture();
}

}  // namespace
}  // namespace kf::e2e

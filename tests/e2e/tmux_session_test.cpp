// The tmux helper itself, on a program that shows its input as it comes:
// cat -v prints control bytes as ^X and ESC as ^[.
#include "e2e/tmux_session.h"

#include <gtest/gtest.h>

namespace kf::e2e {
namespace {

class TmuxSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    // Raw mode hands cat each byte at once and unchanged, and -echo stops the terminal from
    // showing the input a second time. exec puts cat in the shell's place.
    ASSERT_TRUE(session.start("sh -c 'stty raw -echo; exec cat -v'"));
  }
  TmuxSession session;
};

TEST_F(TmuxSessionTest, SendsKeysTextAndBytesAndReadsThemBack) {
  ASSERT_TRUE(session.sendText("hello"));
  ASSERT_TRUE(session.sendKeys({"C-a", "Up"}));
  ASSERT_TRUE(session.sendBytes("\x1b[<0;11;6M"));
  // Ctrl-A is byte 01h and prints as ^A; Up is ESC [ A and prints as ^[[A. One joined string
  // checks the order of the three sends too.
  EXPECT_TRUE(session.waitForText("hello^A^[[A^[[<0;11;6M")) << session.capture();
}

TEST(TmuxSession, ReadsTheScreenAndTheExitStatus) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession session;
  ASSERT_TRUE(session.start("sh -c 'echo bye; read x; exit 3'"));
  ASSERT_TRUE(session.waitForText("bye"));
  EXPECT_EQ(session.captureLines().at(0), "bye");
  // The command is still held by `read x`, so no status may exist yet.
  EXPECT_FALSE(session.exitStatus());
  ASSERT_TRUE(session.sendKeys({"Enter"}));
  ASSERT_TRUE(session.waitForExit()) << session.capture();
  EXPECT_EQ(session.exitStatus(), 3);
}

TEST(TmuxSession, ResizesTheWindow) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession session;
  ASSERT_TRUE(session.start("sh -c 'stty size; read x; stty size; sleep 5'"));
  // stty prints rows before columns, so the default window of 80 x 25 reads "25 80".
  ASSERT_TRUE(session.waitForText("25 80"));
  ASSERT_TRUE(session.resize(60, 20));
  // Enter goes in after the resize, so the second stty cannot run while the window still has its
  // old size.
  ASSERT_TRUE(session.sendKeys({"Enter"}));
  EXPECT_TRUE(session.waitForText("20 60")) << session.capture();
}

}  // namespace
}  // namespace kf::e2e

#pragma once
// The text viewer: the View pull-down, and the file under the bar on the
// whole screen, 24 lines at a time, paged and scrolled with the keys or with
// clicks on the key line, through the fixed sliding window of ViewWindow.
// When it returns, the list is on the screen exactly as it was.
#include <cstdint>
#include <optional>

#include "browser/browser.h"
#include "hostfs/dos.h"
#include "screen/outcome.h"
#include "screen/program_state.h"
#include "screen/screen.h"
#include "screen/screen_state_guard.h"
#include "settings/settings_block.h"
#include "viewer/view_window.h"

namespace kf {

class TextViewer {
 public:
  static constexpr int linesPerPage = 24;
  static constexpr int keyLineRow = 24;
  // A button of the key line acts once at the press and repeats only when
  // it is still held this long after, as keys repeat: a click acts once.
  static constexpr int repeatDelayMs = 400;

  TextViewer(Screen& screen, Dos& dos, SettingsBlock& settings, Browser& browser);

  // The View pull-down (menu number 1), and the file under the bar when the
  // user chose to view it; the neighbour to open after Left or Right.
  Outcome viewMenu();

  // Shows the file under the bar until the user leaves.
  void viewFile();

  // The file offset of the line on row 0 of the text area.
  uint64_t topLineOffset() const { return window_.fileOffset(window_.topLine); }

 private:
  enum class EndState : uint8_t { inside = 0, reached = 1, positioned = 2 };
  // What the text area is known to hold, so that clearing a clear area
  // costs nothing (viewEnd clears it once a page on a long file).
  enum class TextArea : uint8_t { unknown, clear, readingBoxOnly };

  // Buffer steps that also keep the viewer's flags.
  int nextChar();
  int prevChar();

  // Movements of the working position.
  void lineDown();
  void lineUp();
  void backToLineStart();
  // viewEnd keeps its reading box up while it pages down.
  void viewPageDown(bool keepReadingBox = false);
  void viewPageUp();
  void viewHome();
  void viewEnd();

  // Drawing. drawTextScreen reports whether it reached the end of the file.
  bool drawTextScreen();
  void drawViewKeyLine();
  void drawReadingBox();
  void clearTextArea();
  void scrollTextArea(bool up);
  // Shows the screen now and then while viewEnd reads a long file; with
  // `atOnce`, now.
  void paintWhileBusy(bool atOnce = false);

  // The command loop and its parts.
  void commandLoop();
  void actOnKey(KeyCode key);
  // Step 5 of a command: topLine := the working position, and the picture.
  void redraw();
  // A left click on the key line, with its redraw: false when it leaves
  // the viewer.
  bool actOnClick();
  // After the first action of a press: waits the repeat delay, or until
  // the button comes up.
  void holdBeforeRepeat();
  void leave();

  bool buttonHeld_ = false;  // the left button was down at the last look

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  Browser& browser_;
  ViewWindow window_;

  uint16_t handle_ = 0;
  bool fileOpen_ = false;
  EndState endState_ = EndState::inside;
  bool bofHit_ = false;
  bool quietMove_ = false;
  bool singleScreen_ = false;
  bool scrolledSinceDrawing_ = false;
  int linesDrawn_ = 0;
  uint64_t lineTotal_ = 0;
  TextArea textArea_ = TextArea::unknown;
  uint64_t textAreaChanges_ = 0;  // clears, scrolls and boxes, to tell a pass that changed nothing
  // viewEnd ran on its own after a drawing of 12 lines or fewer; it is not
  // run again for the same picture, so a file that shrank cannot keep the
  // loop from looking at the keys.
  bool endShown_ = false;
  uint64_t lastPaintMs_ = 0;
  // The list's output state while the file is on the screen.
  std::optional<ScreenStateGuard> saved_;
};

}  // namespace kf

#pragma once
// The text viewer: the View pull-down, and the file under the bar on the
// whole screen, 24 lines at a time, paged and scrolled with the keys or with
// clicks on the key line, through the fixed sliding window of ViewWindow.
// When it returns, the list is on the screen exactly as it was.
#include <cstdint>
#include <optional>
#include <string>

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

  // The keys the viewer adds to those of its key line.
  static constexpr uint8_t wrapKey = 'W', textKey = 'U', positionKey = '=', searchKey = '/';
  static constexpr uint8_t repeatKey = 'n', repeatBackKey = 'N';
  static constexpr uint8_t searchFunctionScan = 0x41, searchBackFunctionScan = 0x5A;  // F7, Shift-F7

 private:
  enum class EndState : uint8_t { inside = 0, reached = 1, positioned = 2 };
  // What the text area is known to hold, so that clearing a clear area
  // costs nothing (viewEnd clears it once a page on a long file).
  enum class TextArea : uint8_t { unknown, clear, readingBoxOnly };

  // Buffer steps that also keep the viewer's flags.
  int nextChar();
  int prevChar();

  // One character at the working position, taken: a byte of the raw code
  // page 437 picture, or a whole UTF-8 sequence in the text picture.
  struct ViewChar {
    enum class Kind : uint8_t { end, lineFeed, carriageReturn, tab, shown };
    Kind kind = Kind::end;
    uint8_t glyph = 0;
    uint8_t width = 1;
  };
  ViewChar readChar();
  // The colour of the character at `offset`: the match of the last search
  // stands out.
  uint8_t textAttrAt(uint64_t offset) const;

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

  // Wrapped lines: screen rows of at most 80 cells. walkRow takes one row
  // from the working position (which starts a row), drawing it on `row`
  // when that is 0 or more.
  enum class RowEnd : uint8_t { rowBreak, lineFeed, endOfFile };
  RowEnd walkRow(int row);
  bool drawWrappedScreen();
  void rowDown();
  // Up `count` rows; false when the working position was on the first row.
  bool rowsUp(int count);
  void wrappedPageDown();
  void wrappedPageUp();
  void wrappedEnd();
  // The moves of the keys and buttons, by lines or, wrapped, by rows.
  void movePageDown();
  void movePageUp();
  void moveLineDown();
  void moveLineUp();

  // The keys that Part of the key line ignores; true when `key` is one.
  bool actOnViewerKey(KeyCode key);
  void toggleWrap();
  void toggleTextPicture();
  // topLine := the start of the line it is in.
  void topToLineStart();
  // Whether the whole file is on the screen, for the current picture.
  void decideSingleScreen();
  // Whether the file is UTF-8 text, from the start of the file.
  void decideUtf8();

  // Search: the question on the key line's row, and a search from the
  // top line (forward from the line after it, backward from its start).
  void askSearch(bool forward);
  void search(bool forward, bool repeat);
  ViewWindow::Pattern searchPattern() const;
  // The start of the line that holds `offset`; the working position is
  // left near it.
  uint64_t lineStartOf(uint64_t offset);
  // Makes the line (or, wrapped, the row) that holds `offset` the top line.
  void showOffset(uint64_t offset);
  // Esc while a long walk reads: true once, and the walk stops.
  bool escapePressed();

  // A framed message in the middle of the text area, up until the next key
  // or click.
  void showMessage(const std::string& first, const std::string& second = {});
  void closeMessage();
  void showPosition();
  // The 1-based number of the line at file offset `offset` (which starts a
  // line or a row); none when Esc stopped the count.
  std::optional<uint64_t> lineNumberAt(uint64_t offset);

  // The command loop and its parts.
  void commandLoop();
  void actOnKey(KeyCode key);
  // Step 5 of a command: topLine := the working position, and the picture.
  void redraw();
  // The same after a key of the viewer's own, which keeps a single screen.
  void redrawInPlace();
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

  // The file's picture: UTF-8 text (when the file is UTF-8) or the raw code
  // page 437 bytes; wrapped or not.
  bool utf8File_ = false;
  bool utf8Shown_ = false;
  bool wrapOn_ = false;
  bool singleScreenLines_ = false;  // at most 23 line feeds
  std::string fileName_;
  uint64_t fileSize_ = 0;
  uint64_t screenEndOffset_ = 0;  // just after the last character drawn
  // The last search and its match on the screen.
  std::string searchText_;
  struct Match {
    uint64_t start, end;
  };
  std::optional<Match> match_;
  bool messageUp_ = false;
  // A line whose number is known, for counting the next one from it.
  uint64_t knownLineOffset_ = 0;
  uint64_t knownLineNumber_ = 1;
  // The list's output state while the file is on the screen.
  std::optional<ScreenStateGuard> saved_;
};

}  // namespace kf

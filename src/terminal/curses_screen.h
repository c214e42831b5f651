#pragma once
// The 80x25 cells on a real terminal, drawn with ncurses, which sends only
// what changed. The only place that includes curses.h (its macros would
// clash with names elsewhere).
#include <termios.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "terminal/cell_style.h"

struct screen;  // ncurses' SCREEN

namespace kf {

class CursesScreen {
 public:
  // The notice shown while the terminal is too small: what it needs, what
  // it has (sizeLine) and the way on.
  static constexpr const char* tooSmallNotice = "Kestrafon needs a terminal of at least 80x25 characters.";
  static constexpr const char* noticeWayOut = "Make it larger to go on, or press Ctrl-C to quit.";
  static std::string sizeLine(int cols, int rows);

  CursesScreen() = default;
  ~CursesScreen() { stop(); }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Takes over the terminal on these descriptors: alternate screen, raw
  // input without echo or flow control, mouse reports on. False with a
  // message when it cannot.
  bool start(int inFd, int outFd, bool noColor, std::string& error);
  // Gives the terminal back as it was found.
  void stop();
  bool started() const { return screen_ != nullptr; }

  ColourMode colourMode() const { return mode_; }
  bool utf8() const { return utf8_; }
  // Whether the terminal is large enough for the 80x25 cells.
  bool fits() const;

  // The modes the terminal had before start, and the bytes that undo what
  // start sent: for a signal handler to put the terminal back on its own.
  const termios& shellModes() const { return shellModes_; }
  std::string resetBytes() const { return resetBytes_; }

  void paint(const VideoMemory& video, PointerCell pointer);
  // After the process was stopped and continued: take the terminal again
  // and redraw everything on the next paint.
  void resume();
  // The terminal has a new size (or may have): take it, redraw everything.
  void resize();
  void bell();

 private:
  // Ends curses and gives the terminal its shell modes back.
  void closeTerminal();
  void setUpModes();
  void paintCells(const VideoMemory& video, PointerCell pointer);
  void paintNotice();
  void placeCursor(const VideoMemory& video);
  void writeRaw(const char* bytes);

  ::screen* screen_ = nullptr;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  int inFd_ = -1;
  int outFd_ = -1;
  termios shellModes_{};
  std::string resetBytes_;
  ColourMode mode_ = ColourMode::monochrome;
  bool utf8_ = false;
  bool clearNext_ = true;
  bool mouseOn_ = false;
  int cursorState_ = -1;  // what curs_set was last given
};

}  // namespace kf

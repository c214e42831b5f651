#define NCURSES_WIDECHAR 1
#include "terminal/curses_screen.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "codepage/cp437_glyphs.h"

namespace kf {

namespace {

// Any-motion tracking (1003) reported in SGR form (1006); undone in the
// reverse order.
constexpr const char* mouseOnBytes = "\x1b[?1003h\x1b[?1006h";
constexpr const char* mouseOffBytes = "\x1b[?1006l\x1b[?1003l";

std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// curses gets streams of its own, so that closing them leaves the
// program's descriptors alone.
FILE* streamOnCopy(int fd, const char* mode) {
  int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  FILE* stream = ::fdopen(copy, mode);
  if (stream == nullptr) ::close(copy);
  return stream;
}

attr_t cursesAttributes(const CellStyle& s) {
  attr_t a = A_NORMAL;
  if (s.bold) a |= A_BOLD;
  if (s.blink) a |= A_BLINK;
  if (s.underline) a |= A_UNDERLINE;
  if (s.reverse) a |= A_REVERSE;
  return a;
}

}  // namespace

bool CursesScreen::start(int inFd, int outFd, bool noColor, std::string& error) {
  if (started()) return true;
  if (::tcgetattr(inFd, &shellModes_) != 0) {
    error = std::string("cannot read the terminal modes: ") + std::strerror(errno);
    return false;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set";
    return false;
  }
  out_ = streamOnCopy(outFd, "w");
  in_ = streamOnCopy(inFd, "r");
  if (out_ == nullptr || in_ == nullptr) {
    error = std::string("cannot open the terminal: ") + std::strerror(errno);
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
    out_ = in_ = nullptr;
    return false;
  }
  screen_ = newterm(term, out_, in_);
  if (screen_ == nullptr) {
    error = std::string("unknown terminal type \"") + term + "\"";
    std::fclose(out_);
    std::fclose(in_);
    out_ = in_ = nullptr;
    return false;
  }
  // A full-screen program needs to place the cursor; a terminal that
  // cannot (dumb, a printing terminal) would show nothing usable.
  if (capability("cup").empty()) {
    error = std::string("the terminal type \"") + term +
            "\" cannot place the cursor; Kestrafon needs one that can, such as xterm, tmux or the Linux console";
    inFd_ = inFd;
    closeTerminal();
    return false;
  }
  inFd_ = inFd;
  outFd_ = outFd;
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  if (!noColor && has_colors()) start_color();
  mode_ = chooseColourMode(has_colors(), COLORS, COLOR_PAIRS, noColor);
  if (mode_ != ColourMode::monochrome) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int pair = 1; pair < colourPairCount(mode_); ++pair) {
      PairColours c = coloursOfPair(pair, mode_);
      init_pair(static_cast<short>(pair), c.fg, c.bg);
    }
  }
  setUpModes();
  resetBytes_ = std::string("\x18") + mouseOffBytes + capability("sgr0") + capability("cnorm") + capability("rmcup");
  clearNext_ = true;
  cursorState_ = -1;
  return true;
}

void CursesScreen::setUpModes() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the bytes are read and decoded by the console
  scrollok(stdscr, FALSE);
  // ncurses leaves some of these alone: no signals from keys, no flow
  // control, no CR/NL translation, reads return as soon as a byte is there.
  termios t{};
  if (::tcgetattr(inFd_, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | IEXTEN);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(inFd_, TCSANOW, &t);
  }
  def_prog_mode();
}

void CursesScreen::stop() {
  if (!started()) return;
  if (mouseOn_) writeRaw(mouseOffBytes);
  mouseOn_ = false;
  closeTerminal();
}

void CursesScreen::closeTerminal() {
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(out_);
  std::fclose(in_);
  out_ = in_ = nullptr;
  ::tcsetattr(inFd_, TCSANOW, &shellModes_);
}

bool CursesScreen::fits() const { return started() && LINES >= screenRows && COLS >= screenCols; }

void CursesScreen::writeRaw(const char* bytes) {
  size_t n = std::strlen(bytes);
  while (n > 0) {
    ssize_t w = ::write(outFd_, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<size_t>(w);
  }
}

void CursesScreen::resume() {
  if (!started()) return;
  // The terminal was given back behind curses' back (reset bytes and shell
  // modes), so take it again the same way: program modes and the alternate
  // screen, then a full redraw. Leaving curses first would leave the
  // alternate screen a second time and move the shell's cursor.
  reset_prog_mode();
  writeRaw(capability("smcup").c_str());
  curs_set(1);  // the reset showed the cursor: let curses know
  mouseOn_ = false;
  cursorState_ = -1;
  clearNext_ = true;
  resize();
}

void CursesScreen::resize() {
  if (!started()) return;
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
  clearNext_ = true;
}

void CursesScreen::bell() {
  if (started()) beep();
}

void CursesScreen::paint(const VideoMemory& video, PointerCell pointer) {
  if (!started()) return;
  if (clearNext_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    clearNext_ = false;
  }
  if (fits())
    paintCells(video, pointer);
  else
    paintNotice();
  wnoutrefresh(stdscr);
  doupdate();
  if (!mouseOn_) {
    writeRaw(mouseOnBytes);
    mouseOn_ = true;
  }
}

void CursesScreen::paintCells(const VideoMemory& video, PointerCell pointer) {
  for (int row = 0; row < screenRows; ++row) {
    for (int col = 0; col < screenCols; ++col) {
      int cell = row * screenCols + col;
      uint8_t ch = video.charAt(cell);
      uint8_t attr = video.attrAt(cell);
      const bool underPointer = pointer.visible && pointer.row == row && pointer.col == col;
      CellStyle style = underPointer ? pointerStyleFor(attr, mode_) : styleFor(attr, mode_);
      if (style.invisible) ch = ' ';
      attr_t attrs = cursesAttributes(style);
      short pair = static_cast<short>(colourPairOf(style.fg, style.bg, mode_));
      if (utf8_) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(ch)), L'\0'};
        cchar_t c;
        setcchar(&c, text, attrs, pair, nullptr);
        mvwadd_wch(stdscr, row, col, &c);
      } else {
        chtype c = static_cast<unsigned char>(cp437ToAscii(ch)) | attrs | COLOR_PAIR(pair);
        mvwaddch(stdscr, row, col, c);
      }
    }
  }
  placeCursor(video);
}

void CursesScreen::placeCursor(const VideoMemory& video) {
  bool shown = video.cursorVisible && video.cursorRow >= 0 && video.cursorRow < screenRows &&
               video.cursorCol >= 0 && video.cursorCol < screenCols;
  int state = shown ? 1 : 0;
  if (state != cursorState_) {
    curs_set(state);
    cursorState_ = state;
  }
  if (shown) wmove(stdscr, video.cursorRow, video.cursorCol);
  leaveok(stdscr, shown ? FALSE : TRUE);
}

std::string CursesScreen::sizeLine(int cols, int rows) {
  return "This one is " + std::to_string(cols) + "x" + std::to_string(rows) + ".";
}

void CursesScreen::paintNotice() {
  werase(stdscr);
  const std::string lines[] = {tooSmallNotice, sizeLine(COLS, LINES), noticeWayOut};
  int row = 0;
  for (const std::string& line : lines) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
  if (cursorState_ != 0) {
    curs_set(0);
    cursorState_ = 0;
  }
  leaveok(stdscr, TRUE);
}

}  // namespace kf

#pragma once
// The console on a real terminal: ncurses draws the cells, the input bytes
// are read straight from the terminal and decoded here, and signals are
// taken so that the terminal is given back on every way out.
//
// Termination (SIGTERM, SIGHUP, SIGINT, SIGQUIT, or the terminal going
// away): at the next safe point (present or nextEvent) the terminal is
// restored and the process ends with _exit(128 + signal). Should no safe
// point come within SignalRelay::terminationGraceSeconds, or a second such
// signal arrive, the handler restores the terminal and ends it itself.
// Either way the temporary files in hand are removed first.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "terminal/cell_style.h"
#include "terminal/curses_screen.h"
#include "terminal/input_decoder.h"
#include "terminal/signal_relay.h"

namespace kf {

struct TerminalOptions {
  int inFd = 0;
  int outFd = 1;
  // Draw in monochrome whatever the terminal can do (NO_COLOR).
  bool noColor = false;
};

class TerminalConsole : public Console {
 public:
  // The console on standard input and output, honouring NO_COLOR; null
  // with a message in `error` when they are not a terminal or it cannot be
  // used.
  static std::unique_ptr<TerminalConsole> open(std::string& error);
  static std::unique_ptr<TerminalConsole> open(const TerminalOptions& options, std::string& error);

  ~TerminalConsole() override { close(); }
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const VideoMemory& video, PointerCell pointer) override;
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  bool waitInputOrDevices(std::span<const DeviceWait> waits, int timeoutMs) override;
  void bell() override;
  uint64_t monotonicMs() override;
  LocalTime localTime() override;
  void sleepMs(int ms) override;
  bool monochrome() const override { return screen_.colourMode() == ColourMode::monochrome; }
  void suspend() override;

  // The modes found at open are the ones kept; restoring them gives the
  // terminal back, as close does.
  void saveModes() override {}
  void restoreModes() override { close(); }

  // Gives the terminal back as it was found. Afterwards the console shows
  // nothing and delivers no input.
  void close();
  bool isOpen() const { return screen_.started(); }

  // Called with the signal number when a termination is taken up at a safe
  // point, before the terminal is given back and the process ends: the
  // program's last chance to keep what it must (its settings).
  void setTerminationHook(std::function<void(int)> hook) { terminationHook_ = std::move(hook); }

  ColourMode colourMode() const { return screen_.colourMode(); }
  bool utf8() const { return screen_.utf8(); }
  // Whether the terminal is at least 80x25. Else a notice is shown instead
  // of the cells, and what is typed or clicked meanwhile is dropped, but
  // Ctrl-C, which ends the program.
  bool screenFits() const { return screen_.fits(); }

 private:
  explicit TerminalConsole(const TerminalOptions& options) : options_(options) {}

  // Acts on the signals noted since the last look: the safe point.
  void handleSignals();
  [[noreturn]] void terminate(int sig);
  // Reads what the terminal has, waiting up to `waitMs`; false when
  // nothing came.
  bool readInput(int waitMs);
  // Input while the notice hides the screen.
  void dropWhileHidden();
  void discardWaitingInput();
  void hiddenInput(const InputEvent& e);
  void repaint();

  TerminalOptions options_;
  CursesScreen screen_;
  SignalRelay signals_;
  InputDecoder decoder_;
  VideoMemory shown_{};
  PointerCell shownPointer_{};
  bool hasShown_ = false;
  std::function<void(int)> terminationHook_;
};

}  // namespace kf

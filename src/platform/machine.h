#pragma once
// The PC the program was written for, as far as it needs one: video memory
// with its cursor (INT 10h), the keyboard buffer (INT 16h), the mouse driver
// (INT 33h), the speaker, delays and the clock. Everything goes through a
// Console below it.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "platform/console.h"
#include "platform/device_wait.h"
#include "platform/key_codes.h"
#include "platform/mouse_driver.h"
#include "platform/video_memory.h"

namespace kf {

struct MouseStatus {
  int x = 0;
  int y = 0;
  uint8_t buttons = 0;
};

class Machine {
 public:
  explicit Machine(Console& console, bool mouseAvailable = true);

  Console& console() { return console_; }
  const VideoMemory& video() const { return video_; }
  bool monochrome() const { return console_.monochrome(); }

  // --- video (INT 10h) -------------------------------------------------
  void writeCell(int row, int col, uint8_t ch, uint8_t attr);
  void writeCellAt(int cell, uint8_t ch, uint8_t attr);  // linear cell number
  uint8_t readChar(int row, int col) const;
  uint8_t readAttr(int row, int col) const;
  // Functions 06h/07h: scroll the rectangle by `lines` (0 clears it),
  // filling the freed rows with blanks in `attr`.
  void scrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);
  void scrollDown(int top, int left, int bottom, int right, int lines, uint8_t attr);
  void setCursorPosition(int row, int col);
  void setCursorShape(uint8_t start, uint8_t end);

  // --- keyboard (INT 16h) ----------------------------------------------
  // Function 01h: the waiting key, left in the buffer.
  std::optional<KeyCode> peekKey();
  // Function 00h: waits for a key and removes it.
  KeyCode readKey();
  // Discards every key typed so far, those waiting behind a full buffer
  // too; keys typed afterwards are kept.
  void flushKeys();

  // --- mouse (INT 33h) -------------------------------------------------
  bool mouseAvailable() const { return mouseAvailable_; }
  // Function 00h: status (0 = no driver) and the number of buttons.
  std::pair<bool, int> resetMouse();
  void showPointer();
  void hidePointer();
  MouseStatus mouseStatus();                  // 03h: an input check
  void setMousePosition(int x, int y);        // 04h
  MousePressInfo mousePressCount(int button); // 05h: an input check
  void setMouseHorizontalLimits(int a, int b);
  void setMouseVerticalLimits(int a, int b);
  const MouseDriver& mouseDriver() const { return mouse_; }

  // --- speaker, delays, time -------------------------------------------
  void bell();
  void delayMs(int ms);
  LocalTime now();
  uint64_t monotonicMs() { return console_.monotonicMs(); }

  // --- waiting ----------------------------------------------------------
  // An input check (peekKey, mouseStatus, mousePressCount) never waits.
  // The program waits only in named waits: for input (waitForInput), a key
  // (readKey, waitForKey), the printer and the keyboard together
  // (waitPrinterOrInput), a pause (delayMs, pauseForInput). A loop that
  // waits for the user makes its checks and, when they found nothing to act
  // on, waits for input before it checks again.
  //
  // A work loop that checks the keyboard between small pieces of work (the
  // print job, a byte at a time) opens a BusyScope: in it a check looks at
  // the console only every so many times, after file work, or when input
  // is on its way, so that checking costs next to nothing. Outside a scope
  // every check looks.
  class BusyScope {
   public:
    explicit BusyScope(Machine& machine) : machine_(machine) { ++machine_.busyDepth_; }
    ~BusyScope() { --machine_.busyDepth_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Machine& machine_;
  };
  bool busy() const { return busyDepth_ > 0; }
  // Waits until there is input the checks after it have not looked at: a
  // key, a mouse button, a move of the pointer (shown where it went). It
  // returns at once when such input is already there, and takes nothing:
  // the checks that follow find it. Shows the screen first.
  void waitForInput();
  // Waits until a key is in the buffer and leaves it there.
  KeyCode waitForKey();
  // A DOS call: the next input check looks at the console, in a busy scope
  // too. The checks that follow file work (one between files, one a chunk)
  // are few, so a key typed during the work is seen at the next of them
  // rather than hundreds of checks later.
  void fileActivity() { lookAtNextCheck_ = true; }

  // The printer and the keyboard together: waits up to `timeoutMs` for a key
  // or mouse event or for one of the printer's descriptors, showing the
  // screen first when it changed. Input that came waits in the event queue
  // for the next key or mouse check; nothing is taken from it here. True
  // when a descriptor is ready. Never waits when input is already there.
  bool waitPrinterOrInput(std::span<const DeviceWait> waits, int timeoutMs);

  // Shows video memory now if it changed (used before waiting and exiting).
  void refresh();

  // Shows the screen and leaves it for up to `ms` (Console::waitForever:
  // with no limit), or until a key or a mouse button comes (left waiting
  // for the program). True when input ended the pause.
  bool pauseForInput(int ms);

  // Test hooks: how often the console was asked to present, and how often
  // the program blocked in a wait for input with no time limit.
  uint64_t presentCount() const { return presentCount_; }
  uint64_t inputWaits() const { return inputWaits_; }

 private:
  static constexpr size_t keyBufferSize = 15;
  // Keys beyond the buffer wait here in order (a paste, say). The bound
  // only guards memory against an endless stream.
  static constexpr size_t typeAheadLimit = 65536;

  // `mouseCheck`: the check of a mouse call, which reports a button change
  // before any mouse event after it is applied.
  void inputCheck(bool mouseCheck = false);
  // The check found input: the program acts on it next, and the next check
  // looks, so that it sees what came with that input (a release, say).
  void foundInput() { lastFoundInput_ = true; }
  // Takes what the console has ready, without waiting, and applies it.
  void look(bool mouseCheck);
  // Applies taken events in order, up to the next button change.
  void applyPending();
  void awaitKey();
  void apply(const InputEvent& e);
  // Moves waiting keys into the buffer while it has room.
  void refillKeyBuffer();
  // Takes what the console has ready, without waiting, up to a bound; true
  // when the bound stopped it.
  bool collectReadyEvents();
  void suspendProgram();
  PointerCell pointerCell() const;

  Console& console_;
  bool mouseAvailable_;
  VideoMemory video_;
  std::deque<KeyCode> keyBuffer_;
  std::deque<KeyCode> typeAhead_;
  std::deque<InputEvent> pending_;
  MouseDriver mouse_;

  int busyDepth_ = 0;  // open BusyScopes
  bool lastFoundInput_ = false;
  bool lookAtNextCheck_ = false;  // file work since the console was last looked at
  // Input came in and the program has not looked at it since: the next
  // wait for input must not block before it has.
  bool keyUnseen_ = false;
  bool mouseUnseen_ = false;
  bool mouseTurnGiven_ = false;  // a wait has let the checks see mouseUnseen_
  uint32_t busyChecks_ = 0;
  uint64_t lastPresentMs_ = 0;
  uint64_t presentedVersion_ = ~0ull;
  PointerCell presentedPointer_{};
  uint64_t presentCount_ = 0;
  uint64_t inputWaits_ = 0;
};

}  // namespace kf

#pragma once
// What the program needs of the thing it runs on: show the cells, deliver
// input, ring the bell, tell the time and wait. The terminal console
// implements it, and so does the tests' headless console.
#include <cstdint>
#include <optional>

#include <span>

#include "platform/device_wait.h"
#include "platform/key_codes.h"
#include "platform/video_memory.h"

namespace kf {

struct InputEvent {
  enum class Kind : uint8_t { key, mouse };
  Kind kind = Kind::key;
  KeyCode key = 0;
  // Mouse: the cell under the pointer and which buttons are held now
  // (bit 0 left, bit 1 right, bit 2 middle), as the terminal reports them.
  int row = 0;
  int col = 0;
  uint8_t buttons = 0;

  static InputEvent ofKey(KeyCode k) { return {Kind::key, k, 0, 0, 0}; }
  static InputEvent ofMouse(int row, int col, uint8_t buttons) { return {Kind::mouse, 0, row, col, buttons}; }
};

// Broken-down local time as DOS functions 2Ah and 2Ch report it.
struct LocalTime {
  int year = 1980, month = 1, day = 1, weekday = 0;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Where the mouse pointer is drawn, if it is shown.
struct PointerCell {
  bool visible = false;
  int row = 0;
  int col = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  // Shows the cells, the hardware cursor and the mouse pointer.
  virtual void present(const VideoMemory& video, PointerCell pointer) = 0;

  // A timeout for nextEvent: wait as long as it takes.
  static constexpr int waitForever = -1;

  // Returns the next input event if one is ready. With a positive timeout it
  // may wait that long for one; with `waitForever` it blocks until input
  // arrives (signals and resizes are served meanwhile). Waiting costs no CPU.
  // It never waits with a timeout of 0.
  virtual std::optional<InputEvent> nextEvent(int timeoutMs) = 0;

  // Waits up to `timeoutMs` for input or for one of the devices in `waits`
  // (the printer), whichever comes first; input that came is then delivered
  // by nextEvent(0). True when a device is ready. A lone Esc still to be
  // decided ends the wait at the moment it is decided. This console hears
  // no input while it waits here.
  virtual bool waitInputOrDevices(std::span<const DeviceWait> waits, int timeoutMs) {
    return pollDevices(waits, timeoutMs);
  }

  virtual void bell() = 0;

  // Monotonic milliseconds, for delays and paint pacing.
  virtual uint64_t monotonicMs() = 0;
  virtual LocalTime localTime() = 0;
  virtual void sleepMs(int ms) = 0;

  // Whether the console shows fewer than 8 colours (NO_COLOR counts too).
  virtual bool monochrome() const = 0;

  // The terminal modes stand in for the BIOS keyboard flags: saving and
  // restoring them at start and exit.
  virtual void saveModes() {}
  virtual void restoreModes() {}

  // Ctrl-Z: the program stops as a job of the shell (the terminal given
  // back) and returns here once it is continued, with the screen shown
  // again.
  virtual void suspend() = 0;
};

}  // namespace kf

// The line input into the three-character number buffer and the decimal
// parse after it, driven by any keys: the buffer never holds more than its
// maximum, always ends in CR and zero, and the parse is the plain decimal
// value of what was typed (or fails) with a beep on failure only.
#include <optional>
#include <stdexcept>

#include "fuzz_support.h"
#include "harness/headless_console.h"
#include "platform/machine.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace {

struct OutOfKeys {};

kf::KeyCode keyOf(kf::fuzz::Input& in) {
  const uint8_t b = in.byte();
  switch (b % 16) {
    case 0: return kf::keys::enter;
    case 1: return kf::keys::esc;
    case 2: return kf::keys::backspace;
    case 3: return kf::keys::left;
    case 4: return kf::makeKey(0, in.byte());  // any extended key
    default: return kf::makeKey(in.byte(), 0);  // any character byte
  }
}

std::optional<uint16_t> reference(const uint8_t* text, uint8_t count) {
  if (count == 0 || count > 5) return std::nullopt;
  unsigned value = 0;
  for (uint8_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  kf::HeadlessConsole console;
  kf::Machine machine(console);
  kf::SettingsBlock settings = kf::SettingsBlock::defaults();
  kf::Screen screen(machine, {settings.hiliteAttr, settings.mouseReversed, settings.soundOff, settings.mouseScrollSpeed});
  console.setIdleHandler([&] {
    if (!console.queueEmpty()) return;
    if (in.empty()) throw OutOfKeys{};
    console.feed(kf::InputEvent::ofKey(keyOf(in)));
  });
  screen.CursorPos = {static_cast<int8_t>(in.below(25)), static_cast<uint8_t>(in.below(80))};
  for (int answer = 0; answer < 8 && !in.empty(); ++answer) {
    screen.numberBuffer.bytes.fill(0xAA);
    screen.numberBuffer.bytes[0] = 3;
    try {
      screen.lineInput(screen.numberBuffer.data());
    } catch (const OutOfKeys&) {
      break;
    }
    const uint8_t count = screen.numberBuffer.count();
    KF_FUZZ_CHECK(count <= 3 || count == 0xFF, "the count is at most the maximum, or Esc");
    KF_FUZZ_CHECK(screen.lineInputCount == count, "the count is kept for the parse");
    if (count == 0xFF) continue;
    const uint8_t* text = screen.numberBuffer.text();
    KF_FUZZ_CHECK(text[count] == 0x0D && text[count + 1] == 0, "the text ends in CR and zero");
    const int beeps = console.beeps();
    const std::optional<uint16_t> parsed = screen.parseDecimal();
    KF_FUZZ_CHECK(parsed == reference(text, count), "the parse is the decimal value typed");
    KF_FUZZ_CHECK(console.beeps() == beeps + (parsed ? 0 : 1), "a failed parse beeps, a good one does not");
  }
  return 0;
}

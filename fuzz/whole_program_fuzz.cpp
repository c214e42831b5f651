// The whole program on the headless console, from a fuzzed settings file
// and a fuzzed script of keys and clicks, in a small folder of its own that
// is drive C:. It never crashes; when the script quits it, the exit code is
// 0 and a settings file that is a regular file holds the whole record.
#include <array>
#include <filesystem>

#include "fuzz_support.h"
#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace {

struct ScriptEnded {};

// Keys a user has: characters, the editing and cursor keys, the function
// keys, Ctrl and Alt letters.
kf::KeyCode keyOf(uint8_t b) {
  using namespace kf;
  const std::array<KeyCode, 22> named = {
      keys::esc, keys::enter, keys::tab, keys::backspace, keys::space, keys::up, keys::down, keys::left,
      keys::right, keys::home, keys::end, keys::pgUp, keys::pgDn, keys::ins, keys::del,
      makeKey(0, 0x3B), makeKey(0, 0x3C), makeKey(0, 0x3D), makeKey(0, 0x44), makeKey(0, 0x0F),
      makeKey(0, 0x85), makeKey(0, 0x86)};
  if (b < named.size()) return named[b];
  b = static_cast<uint8_t>(b - named.size());
  if (b < 26) return ctrlKey(static_cast<char>('a' + b));
  b = static_cast<uint8_t>(b - 26);
  if (b < 26) return altKey(static_cast<char>('a' + b));
  b = static_cast<uint8_t>(b - 26);
  return asciiKey(static_cast<char>(0x20 + b % 0x5F));
}

void feedNext(kf::fuzz::Input& script, kf::HeadlessConsole& console) {
  const uint8_t b = script.byte();
  if (b < 224) {
    console.feed(kf::InputEvent::ofKey(keyOf(b)));
    return;
  }
  // A click (left or right) at a cell, or a move there.
  const int row = script.byte() % 25, col = script.byte() % 80;
  const uint8_t buttons = b & 1 ? 2 : 1;
  if (b >= 252) {
    console.feed(kf::InputEvent::ofMouse(row, col, 0));
  } else {
    console.feed(kf::InputEvent::ofMouse(row, col, buttons));
    console.feed(kf::InputEvent::ofMouse(row, col, 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  const size_t settingsSize = in.below(600);
  const std::string settingsFile = in.bytes(settingsSize);
  kf::fuzz::Input script(reinterpret_cast<const uint8_t*>(data) + (size - in.left()), std::min<size_t>(in.left(), 600));

  kf::fuzz::TemporaryFolder folder;
  if (in.flag()) folder.write("vorn56.dat", settingsFile);
  folder.write("A.TXT", "Line one\r\n\tTabbed \xB3 box \xC4\xC4\xDA\r\n\x0C" "after a form feed\r\n\r\n\r\nend");
  folder.write("long file name.text", std::string(3000, 'x') + "\n");
  folder.write("SUB/B.TXT", "in a folder\n");
  folder.write("EMPTY.TXT", "");

  kf::HeadlessConsole console;
  console.setIdleHandler([&] {
    if (!console.queueEmpty()) return;
    if (script.empty()) throw ScriptEnded{};
    feedNext(script, console);
  });
  kf::ProgramSetup setup;
  setup.drives['C'] = folder.path().string();
  setup.startDirectory = folder.path().string();
  setup.environment = {"KESTRAFON_PRINTER=" + (folder.path() / "printer.out").string()};
  int code = -1;
  {
    kf::Kestrafon program(console, setup);
    try {
      code = program.run();
    } catch (const ScriptEnded&) {
      return 0;
    }
  }
  KF_FUZZ_CHECK(code == 0, "quitting exits with 0");
  const std::filesystem::path saved = folder.path() / "vorn56.dat";
  if (std::filesystem::is_regular_file(saved))
    KF_FUZZ_CHECK(std::filesystem::file_size(saved) == 502, "the settings file holds the whole record");
  return 0;
}

// The settings editors in a real terminal: printer codes typed in the code
// editor go out with the next print job, and the settings file keeps them
// for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

class SettingsInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    logs = makeTempFolder();
    ASSERT_FALSE(logs.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
    if (!logs.empty()) fs::remove_all(logs, ignored);
  }
  // `environment`: more NAME=VALUE words for the program.
  void startProgram(const std::string& environment = "") {
    // The settings file goes to a configuration folder of the test's own;
    // standard error to a file outside the listed folder, read once the
    // program has ended.
    const std::string command = "sh -c 'cd " + folder.string() + " && KESTRAFON_PRINTER=" +
                                (folder / "printer.out").string() + " XDG_CONFIG_HOME=" + folder.string() + " " +
                                environment + " " KESTRAFON_BINARY " 2> " + (logs / "errors").string() + "; echo $? > status'";
    ASSERT_TRUE(term->start(command));
    ASSERT_TRUE(term->waitForText(" Press a key ")) << term->capture();
    term->sendKeys({"Enter"});
    ASSERT_TRUE(term->waitForTextGone(" Press a key ")) << term->capture();
  }
  // A key, then the wait until the screen shows what it does (the program
  // takes one key at a time and drops keys typed ahead of a menu).
  void press(const std::string& key, int row, size_t col, const std::string& shown) {
    term->sendKeys({key});
    ASSERT_TRUE(showing(row, col, shown)) << key << "\n" << term->capture();
  }
  bool showing(int row, size_t col, const std::string& shown) {
    size_t glyphs = 0;
    for (unsigned char c : shown) glyphs += (c & 0xC0) != 0x80;
    return term->waitUntil([&](const std::string&) {
      const auto lines = term->captureLines();
      return static_cast<int>(lines.size()) > row && columns(lines[row], col, glyphs) == shown;
    });
  }
  void typeCode(const std::string& key, const std::string& label, const std::vector<std::string>& values, int row,
                const std::string& shown) {
    press(key, row + 3, 41, label);
    for (const std::string& v : values) {
      term->sendText(v);
      term->sendKeys({"Enter"});
    }
    term->sendKeys({"Enter"});
    ASSERT_TRUE(showing(row, 49, shown)) << term->capture();
  }

  fs::path folder;
  fs::path logs;
  TmuxSession first, second;
  TmuxSession* term = &first;
};

TEST_F(SettingsInTmux, CodesTypedInTheEditorReachThePrinterAndTheNextStart) {
  std::ofstream(folder / "a.txt", std::ios::binary) << "hello\r\n";
  startProgram();
  press("s", 6, 55, "[S]ettings");
  press("s", 7, 3, "DEFAULT SETTINGS");
  press("h", 11, 64, " OFF ");
  press("s", 8, 3, "PRESS HIGHLIGHTED LETTER");
  typeCode("i", "Initializing code:", {"27", "64"}, 10, " 27  64 ");
  typeCode("f", "FormFeed   (12):", {"35", "70"}, 11, " 35  70 ");
  typeCode("e", "End (send at end of print)", {"35", "69"}, 16, " 35  69 ");
  for (const char* gone : {"PRESS HIGHLIGHTED", "DEFAULT SETTINGS", "[S]ettings"}) {
    term->sendKeys({"Escape"});
    ASSERT_TRUE(term->waitForTextGone(gone)) << term->capture();
  }
  // The bar onto A.TXT; nothing on the screen but its colour tells when.
  term->sendKeys({"End"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  press("p", 8, 12, "[P]rint");
  press("p", 7, 0, "\xE2\x95\x91" "A.TXT");  // the name under the bar, framed
  term->sendKeys({"Enter"});
  const std::string expected = "\x1B@hello\r\n#F#E";
  ASSERT_TRUE(term->waitUntil([&](const std::string&) { return slurp(folder / "printer.out").size() >= expected.size(); }))
      << term->capture();
  EXPECT_EQ(slurp(folder / "printer.out"), expected);

  press("Escape", 5, 57, "  Quit Kestrafon?");
  term->sendKeys({"y"});
  ASSERT_TRUE(term->waitUntil([&](const std::string&) { return fs::exists(folder / "status"); })) << term->capture();
  const std::string saved = slurp(folder / "kestrafon" / "vorn56.dat");
  ASSERT_EQ(saved.size(), 502u);
  EXPECT_EQ(saved.substr(97, 3), "\x1B@\xFF");    // initCode
  EXPECT_EQ(saved.substr(174, 3), "#E\xFF");      // endCode

  // A new start, in a terminal of its own.
  fs::remove(folder / "status");
  term = &second;
  startProgram();
  press("s", 6, 55, "[S]ettings");
  press("s", 7, 3, "DEFAULT SETTINGS");
  EXPECT_TRUE(showing(11, 64, " OFF "));
  press("s", 8, 3, "PRESS HIGHLIGHTED LETTER");
  EXPECT_TRUE(showing(10, 49, " 27  64 "));
  EXPECT_TRUE(showing(11, 49, " 35  70 "));
  EXPECT_TRUE(showing(16, 49, " 35  69 "));
}

TEST_F(SettingsInTmux, ASaveThatFailsIsToldOnStandardErrorAfterTheScreen) {
  const std::string drive = fs::canonical(folder).string();
  startProgram("KESTRAFON_DRIVES=C=" + drive + " VIRUZORE=C:/missing");
  press("Escape", 5, 57, "  Quit Kestrafon?");
  term->sendKeys({"y"});
  ASSERT_TRUE(term->waitUntil([&](const std::string&) { return !slurp(folder / "status").empty(); }))
      << term->capture();
  EXPECT_EQ(slurp(folder / "status"), "0\n");
  EXPECT_EQ(slurp(logs / "errors"),
            "kestrafon: settings not saved: " + drive + "/missing/vorn56.dat: No such file or directory\n");
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace kf::e2e

/*
 * Runs the program under test on a second thread and passes control back and forth through state_,
 * one mutex and one condition variable. When the program asks for input and the queue is empty,
 * the console's idle handler parks its thread as waiting; the test then queues events, sets
 * running and blocks until the state changes again. The screen is read straight from video memory
 * without the lock, so a test should look at it between steps, once start() or an input method has
 * returned. Files go straight to the temporary root on the host, dated by the console's virtual
 * clock.
 */
#include "harness/test_app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdlib>
#include <sstream>

#include "hostfs/host_location.h"
#include "codepage/cp437_glyphs.h"

namespace kf::test {

namespace {
// Thrown on the program's thread to end a run the test has finished with.
struct RunEnded {};

constexpr auto programStepLimit = std::chrono::seconds(30);

// Each folder of `relative` below `root`, made one by one so that a path
// longer than the system calls take is made too.
void makeFoldersOfAnyLength(const std::filesystem::path& root, const std::string& relative) {
  std::string path = root.string();
  size_t at = 0;
  // For "a/b" the first pass makes root/a and moves `at` to 2; the second finds no further slash,
  // makes root/a/b and ends with `at` at 4. An empty `relative` makes nothing.
  while (at < relative.size()) {
    size_t slash = relative.find('/', at);
    if (slash == std::string::npos) slash = relative.size();
    path += "/" + relative.substr(at, slash - at);
    hostMkdir(path, 0777);
    at = slash + 1;
  }
}

std::filesystem::path makeTempRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrafon-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}
}  // namespace

TestApp::TestApp(AppOptions options) : options_(std::move(options)), root_(makeTempRoot()) {
  console_.setMonochrome(options_.monochrome);
  console_.setStartTime(options_.startTime);
  console_.setIdleHandler([this] { onIdle(); });

  ProgramSetup setup;
  setup.drives['C'] = root_.string();
  for (const auto& [letter, folder] : options_.extraDrives) {
    std::filesystem::create_directories(root_ / folder);
    setup.drives[letter] = (root_ / folder).string();
  }
  makeFoldersOfAnyLength(root_, options_.startFolder);
  setup.startDirectory = (root_ / options_.startFolder).string();
  setup.environment = options_.environment;
  for (std::string& entry : setup.environment)
    for (size_t at = entry.find("{root}"); at != std::string::npos; at = entry.find("{root}", at))
      entry.replace(at, 6, root_.string());
  setup.mouse = options_.mouse;
  setup.fixedDiskSpace = options_.diskSpace;
  app_ = std::make_unique<Kestrafon>(console_, setup);
}

TestApp::~TestApp() {
  {
    std::unique_lock lock(mutex_);
    ending_ = true;
    if (state_ == State::waiting) state_ = State::running;
    changed_.notify_all();
  }
  // The program's thread is inside app_->run() until it has unwound, so app_ may be destroyed only
  // after the join.
  if (thread_.joinable()) thread_.join();
  app_.reset();
  std::error_code ignored;
  // A test may have taken rights away from the root, and without them its entries cannot be
  // removed. Errors go into `ignored` because a destructor must not throw.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void TestApp::writeFile(const std::string& relative, const std::string& content) {
  std::filesystem::path p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  // The temporary stream closed the file at the end of the statement above; stamped any earlier,
  // the date would be overwritten by that write.
  stampFile(p, console_.localTime());
}

std::string TestApp::readFile(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool TestApp::exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }

void TestApp::makeFolder(const std::string& relative) { std::filesystem::create_directories(root_ / relative); }

void TestApp::onIdle() {
  std::unique_lock lock(mutex_);
  if (!console_.queueEmpty()) return;
  state_ = State::waiting;
  changed_.notify_all();
  changed_.wait(lock, [this] { return state_ == State::running; });
  // Thrown from inside the program's own call for input, so it goes up through app_->run() to the
  // handler in start().
  if (ending_ && console_.queueEmpty()) throw RunEnded{};
}

void TestApp::start() {
  {
    std::unique_lock lock(mutex_);
    // Set before the thread exists: the wait below ends on any state but running and would
    // otherwise return at once on notStarted.
    state_ = State::running;
  }
  thread_ = std::thread([this] {
    // Stays -1 when RunEnded cuts the run short, which is how exited() tells that from a program
    // that ended by itself with a code of 0 or more.
    int code = -1;
    try {
      code = app_->run();
    } catch (const RunEnded&) {
    }
    std::unique_lock lock(mutex_);
    exitCode_ = code;
    state_ = State::finished;
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, programStepLimit, [this] { return state_ != State::running; }))
    ADD_FAILURE() << "the program did not come to wait for input";
}

void TestApp::startToMainScreen() {
  start();
  key(keys::enter);
}

void TestApp::resumeAndWait() {
  std::unique_lock lock(mutex_);
  // Once the program has finished, further input returns here at once instead of waiting for a
  // thread that will not answer.
  if (state_ != State::waiting) return;
  state_ = State::running;
  changed_.notify_all();
  if (!changed_.wait_for(lock, programStepLimit, [this] { return state_ != State::running; }))
    ADD_FAILURE() << "the program did not come back to wait for input";
}

void TestApp::feed(const InputEvent& e) {
  std::unique_lock lock(mutex_);
  console_.feed(e);
}

void TestApp::key(KeyCode k) {
  feed(InputEvent::ofKey(k));
  resumeAndWait();
}

void TestApp::keysAtOnce(const std::vector<KeyCode>& ks) {
  // All are queued before the program wakes, so onIdle returns early until the last key is taken.
  for (KeyCode k : ks) feed(InputEvent::ofKey(k));
  resumeAndWait();
}

void TestApp::type(const std::string& text) {
  for (char c : text) key(asciiKey(c));
}

void TestApp::mouseMove(int row, int col) {
  feed(InputEvent::ofMouse(row, col, 0));
  resumeAndWait();
}

void TestApp::press(int row, int col, uint8_t buttons) {
  feed(InputEvent::ofMouse(row, col, buttons));
  resumeAndWait();
}

void TestApp::release(int row, int col) {
  feed(InputEvent::ofMouse(row, col, 0));
  resumeAndWait();
}

void TestApp::click(int row, int col) {
  feed(InputEvent::ofMouse(row, col, 0));
  feed(InputEvent::ofMouse(row, col, 1));
  feed(InputEvent::ofMouse(row, col, 0));
  resumeAndWait();
}

void TestApp::slowClick(int row, int col, uint64_t heldMs) {
  feed(InputEvent::ofMouse(row, col, 0));
  feed(InputEvent::ofMouse(row, col, 1));
  console_.feedAt(console_.monotonicMs() + heldMs, InputEvent::ofMouse(row, col, 0));
  resumeAndWait();
}

void TestApp::rightClick(int row, int col) {
  feed(InputEvent::ofMouse(row, col, 0));
  feed(InputEvent::ofMouse(row, col, 2));
  feed(InputEvent::ofMouse(row, col, 0));
  resumeAndWait();
}

bool TestApp::exited() const {
  std::unique_lock lock(mutex_);
  return state_ == State::finished && exitCode_ >= 0;
}

// Each cell is a character byte followed by its attribute, 80 cells to a row: row 2, column 5 is
// cell 165, bytes 330 and 331. The caller has to keep row and col on the screen.
uint8_t TestApp::charAt(int row, int col) const { return app_->machine.video().bytes[(row * 80 + col) * 2]; }

uint8_t TestApp::attrAt(int row, int col) const { return app_->machine.video().bytes[(row * 80 + col) * 2 + 1]; }

std::string TestApp::text(int row, int col, int length) const {
  std::string out;
  // Stops at the right edge rather than running on into the next row: 5 characters from column 78
  // give 2.
  for (int i = 0; i < length && col + i < 80; ++i) out.push_back(static_cast<char>(charAt(row, col + i)));
  return out;
}

int TestApp::cursorRow() const { return app_->machine.video().cursorRow; }
int TestApp::cursorCol() const { return app_->machine.video().cursorCol; }

}  // namespace kf::test

namespace kf::test {

std::string cp437ToUtf8(uint8_t ch) {
  char32_t u = cp437ToUnicode(ch);
  if (u == 0) u = U' ';
  std::string out;
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    // U+2550, for one, becomes E2 95 90. Code page 437 has no glyph above U+FFFF, so three bytes
    // are enough.
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
  return out;
}

std::string TestApp::screenDump() const {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) out += cp437ToUtf8(charAt(r, c));
    out += " | ";
    for (int c = 0; c < 80; ++c) {
      const uint8_t a = attrAt(r, c);
      out.push_back(hex[a >> 4]);
      out.push_back(hex[a & 15]);
    }
    out.push_back('\n');
  }
  return out;
}

void expectScreenMatchesGolden(const TestApp& app, const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(KESTRAFON_SOURCE_DIR) / "tests" / "golden" / (name + ".txt");
  const std::string actual = app.screenDump();
  const char* update = std::getenv("KESTRAFON_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  // A failed ASSERT leaves this function only; the calling test goes on.
  ASSERT_TRUE(in) << "no golden file " << file << " (run with KESTRAFON_UPDATE_GOLDEN=1 to write it)";
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "screen differs from " << file;
}

}  // namespace kf::test

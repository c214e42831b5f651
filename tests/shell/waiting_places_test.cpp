// Where the program waits for the user it blocks in a wait without a time
// limit, after a few looks for input: a loop that polled until something
// came would look thousands of times (the console hands control to the test
// after that many, so such a loop fails here instead of spinning on).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/test_app.h"

namespace kf::test {
namespace {

constexpr uint64_t spinLooks = 100000;
// A turn of a waiting loop looks a few times (one look per check).
constexpr uint64_t looksPerTurn = 20;

struct Place {
  const char* name;
  std::function<void(TestApp&)> reach;
  std::function<bool(const TestApp&)> shown;
  // Keys that keep the program where it is (none: every key leaves).
  std::function<void(TestApp&)> stay;
};

std::string lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

void expectWaited(TestApp& t, uint64_t waitsBefore, const std::string& where) {
  EXPECT_GT(t.app().machine.inputWaits(), waitsBefore) << where;
  EXPECT_EQ(t.console().lastWaitTimeout(), Console::waitForever) << where;
  EXPECT_LE(t.console().looksBeforeLastWait(), looksPerTurn) << where;
}

TEST(WaitingPlaces, EachWaitsWithoutATimeLimitAfterAFewLooks) {
  const Place places[] = {
      {"the title screen", [](TestApp& t) { t.start(); },
       [](const TestApp& t) { return t.text(23, 55, 13) == " Press a key "; }, nullptr},
      {"the file list", [](TestApp& t) { t.startToMainScreen(); },
       [](const TestApp& t) { return t.text(5, 1, 5) == "A.TXT"; },
       [](TestApp& t) {
         t.key(keys::down);
         t.key(keys::up);
       }},
      {"a pull-down menu",
       [](TestApp& t) {
         t.startToMainScreen();
         t.key(asciiKey('f'));
       },
       [](const TestApp& t) { return t.row(7).find("opy   mark files") != std::string::npos; },
       [](TestApp& t) { t.key(keys::down); }},
      {"the rename line input",
       [](TestApp& t) {
         t.startToMainScreen();
         t.key(altKey('R'));
       },
       [](const TestApp& t) { return t.row(10).find("> to:") != std::string::npos; },
       [](TestApp& t) { t.type("NEW"); }},
      {"the Dir prompt",
       [](TestApp& t) {
         t.startToMainScreen();
         t.key(asciiKey('d'));
         t.key(asciiKey('d'));
       },
       [](const TestApp& t) { return t.text(21, 1, 18) == "  Enter new path: "; },
       [](TestApp& t) { t.type("\\ABC"); }},
      {"the viewer",
       [](TestApp& t) {
         t.startToMainScreen();
         t.key(asciiKey('v'));
         t.key(asciiKey('v'));
       },
       [](const TestApp& t) { return t.row(24).find("[~Home~] [~End~]") != std::string::npos; },
       [](TestApp& t) {
         t.key(keys::down);
         t.key(keys::pgDn);
       }},
      {"the find of a name",
       [](TestApp& t) {
         t.startToMainScreen();
         t.key(asciiKey('/'));
       },
       [](const TestApp& t) { return t.row(24).find(" Find:") != std::string::npos; },
       [](TestApp& t) { t.type("A."); }},
      {"the page preview",
       [](TestApp& t) {
         t.startToMainScreen();
         t.key(altKey('P'));
       },
       [](const TestApp& t) { return t.row(16).find("will print") != std::string::npos; }, nullptr},
  };
  for (const Place& place : places) {
    TestApp t;
    t.writeFile("A.TXT", lines(100));
    t.console().setSpinLimit(spinLooks);
    place.reach(t);
    ASSERT_TRUE(place.shown(t)) << place.name << "\n" << t.screenDump();
    expectWaited(t, 0, place.name);
    uint64_t waits = t.app().machine.inputWaits();
    if (place.stay) {
      place.stay(t);
      expectWaited(t, waits, std::string(place.name) + ", after keys");
    }
    // A move of the mouse: the pointer is shown where it went, and the
    // program waits again.
    waits = t.app().machine.inputWaits();
    t.mouseMove(12, 40);
    expectWaited(t, waits, std::string(place.name) + ", after a move of the mouse");
    EXPECT_TRUE(place.shown(t)) << place.name << "\n" << t.screenDump();
  }
}

}  // namespace
}  // namespace kf::test

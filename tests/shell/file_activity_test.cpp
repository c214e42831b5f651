// The program wires the file services to its machine: file work counts as
// busy, so the input check after a DOS call looks at the console instead of
// idling.
#include <gtest/gtest.h>

#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace kf::test {
namespace {

TEST(FileActivity, ADosCallKeepsTheNextInputCheckFromIdling) {
  HeadlessConsole console;
  Kestrafon program(console, ProgramSetup{.drives = {{'C', "/"}}, .startDirectory = "/"});
  int idleWaits = 0;
  console.setIdleHandler([&] { ++idleWaits; });
  struct Case {
    const char* name;
    bool dosCall;
    bool idles;
  };
  for (const Case& c : {Case{"a DOS call between", true, false}, Case{"nothing between", false, true}}) {
    program.machine.peekKey();
    program.machine.peekKey();
    const int before = idleWaits;
    if (c.dosCall) program.dos.currentDisk();
    program.machine.peekKey();
    EXPECT_EQ(idleWaits != before, c.idles) << c.name;
  }
}

}  // namespace
}  // namespace kf::test

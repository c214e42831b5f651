// The program wires the file services to its machine: in a busy scope, the
// input check after a DOS call looks at the console, where another check
// looks only now and then.
#include <gtest/gtest.h>

#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace kf::test {
namespace {

TEST(FileActivity, ADosCallMakesTheNextBusyCheckLook) {
  HeadlessConsole console;
  Kestrafon program(console, ProgramSetup{.drives = {{'C', "/"}}, .startDirectory = "/"});
  struct Case {
    const char* name;
    bool dosCall;
    bool seen;
  };
  for (const Case& c : {Case{"a DOS call between", true, true}, Case{"nothing between", false, false}}) {
    const Machine::BusyScope working(program.machine);
    program.machine.peekKey();
    console.feed(InputEvent::ofKey(keys::esc));
    if (c.dosCall) program.dos.currentDisk();
    EXPECT_EQ(program.machine.peekKey().has_value(), c.seen) << c.name;
    program.machine.flushKeys();
  }
}

}  // namespace
}  // namespace kf::test

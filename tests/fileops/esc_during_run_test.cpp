// Esc pressed while a run over the marked files is busy, once the first
// file is done: the run stops before the next file, the file in hand is
// finished first, and no file is lost or cut short.
#include <gtest/gtest.h>

#include "fileops_test_support.h"

namespace kf::test {
namespace {

struct EscCase {
  std::string name;
  char item;           // of the File menu
  bool removesSource;  // delete and move
  bool writesTarget;   // copy and move
};

class EscDuringRun : public FileOpsTest, public ::testing::WithParamInterface<EscCase> {
 protected:
  const std::vector<std::string> names{"ONE.TXT", "TWO.TXT", "THREE.TXT"};
  // Several reads apiece, so that a copy is not one write.
  std::string original(const std::string& name) {
    std::string data;
    for (int i = 0; data.size() < 50000; ++i) data += name + " line " + std::to_string(i) + "\r\n";
    return data;
  }
  // Whether the run has finished with `name`: its source gone, or its copy
  // in place (a copy appears under its name only once it is complete).
  bool handled(const std::string& name) {
    return (GetParam().removesSource && !t().exists("WORK/" + name)) ||
           (GetParam().writesTarget && t().exists("DIR/" + name));
  }
  int handledCount() {
    int n = 0;
    for (const std::string& name : names) n += handled(name);
    return n;
  }
};

TEST_P(EscDuringRun, StopsAfterTheFileInHandAndLeavesTheRest) {
  AppOptions options;
  options.startFolder = "WORK";
  make(options);
  for (const std::string& name : names) writeOldFile(t(), "WORK/" + name, original(name));
  t().makeFolder("DIR");
  run();
  for (const std::string& name : names) mark(name);
  // Pressed as soon as the first file is done, while the run goes on.
  t().console().feedWhen([this] { return handledCount() >= 1; }, InputEvent::ofKey(keys::esc));
  t().key(asciiKey('f'));
  t().key(asciiKey(GetParam().item));
  if (GetParam().item == 'd') {
    t().key(asciiKey('y'));
    EXPECT_TRUE(shown(3, "  1 File(s) Deleted."));
  } else {
    t().type("\\DIR");
    t().key(keys::enter);
  }
  ASSERT_EQ(handledCount(), 1);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    if (handled(name)) {
      if (GetParam().writesTarget) {
        EXPECT_EQ(content("DIR/" + name), original(name));
      }
      if (!GetParam().removesSource) {
        EXPECT_EQ(content("WORK/" + name), original(name));
      }
    } else {
      EXPECT_EQ(content("WORK/" + name), original(name));
      EXPECT_FALSE(t().exists("DIR/" + name));
    }
    // A delete or a move reads the directory again, which starts every
    // cell plain; a copy keeps the marks of the files it did not copy.
    if (GetParam().item == 'c') {
      EXPECT_EQ(marked(name), !handled(name));
    }
  }
  // Nothing half made beside the copy.
  EXPECT_EQ(folderNames("DIR").size(), GetParam().writesTarget ? 1u : 0u);
  // The Esc was taken by the run, not left for the list, where it would
  // open the quit menu.
  EXPECT_EQ(t().row(5).find("Quit Kestrafon?"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Runs, EscDuringRun,
                         ::testing::Values(EscCase{"DeleteAllMarked", 'd', true, false},
                                           EscCase{"Copy", 'c', false, true},
                                           EscCase{"Move", 'm', true, true}),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test

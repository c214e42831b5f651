// Names typed on the screen are code page 437 characters; on the disk they
// are UTF-8, so that a new name is valid UTF-8 and typing a file's real
// name reaches it.
#include <gtest/gtest.h>

#include "fileops_test_support.h"

namespace kf::test {
namespace {

// "é" and "ü" as the screen types them, and as the host spells them.
const std::string typedCafe = "caf\x82.txt", hostCafe = "caf\xC3\xA9.txt";
const std::string typedMuell = "M\x81ll", hostMuell = "M\xC3\xBCll";

class TypedNames : public FileOpsTest {
 protected:
  // WORK holds NOTES.TXT and, when given, a file of that host name.
  void start(const std::string& alsoThere = "") {
    make({.startFolder = "WORK"});
    writeOldFile(t(), "WORK/NOTES.TXT", "notes\r\n");
    if (!alsoThere.empty()) writeOldFile(t(), "WORK/" + alsoThere, "other\r\n");
    run();
  }
};

TEST_F(TypedNames, ARenameGivesAUtf8Name) {
  start();
  barTo("NOTES.TXT");
  t().key(altKey('R'));
  t().type(typedCafe);
  t().key(keys::enter);
  EXPECT_EQ(folderNames("WORK"), (std::vector<std::string>{hostCafe}));
  EXPECT_EQ(content("WORK/" + hostCafe), "notes\r\n");
}

TEST_F(TypedNames, ACopyReachesAFolderByItsRealName) {
  start();
  t().makeFolder(hostMuell);
  mark("NOTES.TXT");
  copyTo("\\" + typedMuell);
  EXPECT_EQ(folderNames(hostMuell), (std::vector<std::string>{"NOTES.TXT"}));
  // No folder of code page bytes was made beside it.
  EXPECT_EQ(folderNames(""), (std::vector<std::string>{hostMuell, "WORK"}));
}

TEST_F(TypedNames, ARenameOntoAnExistingRealNameIsRefused) {
  start(hostCafe);
  barTo("NOTES.TXT");
  const int beeps = t().beeps();
  t().key(altKey('R'));
  t().type(typedCafe);
  t().key(keys::enter);
  EXPECT_EQ(t().beeps(), beeps + 1);
  EXPECT_EQ(content("WORK/" + hostCafe), "other\r\n");
  EXPECT_EQ(content("WORK/NOTES.TXT"), "notes\r\n");
}

}  // namespace
}  // namespace kf::test

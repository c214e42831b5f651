// The README's map of the source folders names every folder of src/, so a
// newcomer finds each subsystem from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kf::test {
namespace {

TEST(SourceMap, TheReadmeNamesEveryFolderOfSrc) {
  const std::filesystem::path source(KESTRAFON_SOURCE_DIR);
  std::ifstream in(source / "README.md");
  ASSERT_TRUE(in);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t map = readme.find("## Source layout");
  ASSERT_NE(map, std::string::npos);
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "src")) {
    if (!entry.is_directory()) continue;
    ++folders;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(readme.find("| `" + name + "/` |", map), std::string::npos) << name;
  }
  EXPECT_GT(folders, 5);
}

}  // namespace
}  // namespace kf::test

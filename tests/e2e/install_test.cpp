// The install target puts the program, stripped, and its manual page under
// a prefix, and the page reads without a complaint of the formatter.
// Everything the install writes goes into a temporary folder of the test's
// own.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "printer/child_process.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

// The section names of a 64-bit ELF file; empty when it is not one.
std::vector<std::string> elfSectionNames(const fs::path& file) {
  const std::string bytes = slurp(file);
  Elf64_Ehdr header{};
  if (bytes.size() < sizeof header) return {};
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return {};
  auto sectionAt = [&](size_t index, Elf64_Shdr& out) {
    const size_t at = header.e_shoff + index * sizeof(Elf64_Shdr);
    if (at + sizeof out > bytes.size()) return false;
    std::memcpy(&out, bytes.data() + at, sizeof out);
    return true;
  };
  Elf64_Shdr names{};
  if (!sectionAt(header.e_shstrndx, names) || names.sh_offset + names.sh_size > bytes.size()) return {};
  std::vector<std::string> result;
  for (size_t i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section{};
    if (!sectionAt(i, section) || section.sh_name >= names.sh_size) return {};
    result.emplace_back(bytes.c_str() + names.sh_offset + section.sh_name);
  }
  return result;
}

bool hasSymbolsOrDebugInfo(const std::vector<std::string>& sections) {
  for (const std::string& name : sections)
    if (name == ".symtab" || name.rfind(".debug", 0) == 0) return true;
  return false;
}

// The build's install script (what `cmake --install` runs) with the list
// of installed files it writes (install_manifest.txt) moved from the build
// folder into `folder`, so that the install writes nothing outside it and
// works from a read-only build; empty when the script cannot be read.
std::string installScriptWritingInto(const fs::path& folder) {
  std::string script = slurp(fs::path(KESTRAFON_BUILD_DIR) / "cmake_install.cmake");
  const std::string manifest = "\"" KESTRAFON_BUILD_DIR "/${CMAKE_INSTALL_MANIFEST}\"";
  for (size_t at = script.find(manifest); at != std::string::npos; at = script.find(manifest, at))
    script.replace(at, manifest.size(), "\"" + folder.string() + "/${CMAKE_INSTALL_MANIFEST}\"");
  const fs::path copy = folder / "cmake_install.cmake";
  std::ofstream(copy) << script;
  return script.empty() ? "" : copy.string();
}

TEST(Install, PutsTheProgramAndItsManualPageUnderThePrefix) {
  const std::vector<std::string> path{"PATH=/usr/local/bin:/usr/bin:/bin"};
  if (findOnPath(path, "cmake").empty()) GTEST_SKIP() << "cmake is not on the PATH";
  const fs::path work = makeTempFolder();
  ASSERT_FALSE(work.empty());
  const fs::path prefix = work / "prefix";
  const std::string script = installScriptWritingInto(work);
  ASSERT_FALSE(script.empty()) << "no install script in " KESTRAFON_BUILD_DIR;
  const std::string command = "cmake '-DCMAKE_INSTALL_PREFIX=" + prefix.string() + "' -P '" + script + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const fs::path program = prefix / "bin" / "kestrafon";
  EXPECT_TRUE(fs::exists(program));
  // Stripped by the plain install: the built program has the symbols the
  // installed one must not.
  const std::vector<std::string> built = elfSectionNames(KESTRAFON_BINARY);
  const std::vector<std::string> installed = elfSectionNames(program);
  ASSERT_FALSE(installed.empty());
  EXPECT_TRUE(hasSymbolsOrDebugInfo(built));
  EXPECT_FALSE(hasSymbolsOrDebugInfo(installed));
  EXPECT_LT(fs::file_size(program), fs::file_size(KESTRAFON_BINARY));
  EXPECT_TRUE(fs::exists(work / "install_manifest.txt"));
  const fs::path page = prefix / "share" / "man" / "man1" / "kestrafon.1";
  EXPECT_TRUE(fs::exists(page));
  if (!findOnPath(path, "groff").empty()) {
    std::string complaints;
    EXPECT_TRUE(captureOutput({"sh", "-c", "groff -man -ww -z '" + page.string() + "' 2>&1"}, path, 10000, complaints));
    EXPECT_EQ(complaints, "");
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

}  // namespace
}  // namespace kf::e2e

// A start folder whose path is longer than the system calls take in one
// piece: the program starts there, lists it, and keeps its settings there.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "harness/test_app.h"
#include "hostfs/host_location.h"

namespace kf::test {
namespace {

// 25 folders of 200 characters: over 5,000 bytes below the drive's root.
std::string longFolder() {
  std::string path;
  for (int i = 0; i < 25; ++i) {
    if (i) path += '/';
    path += "level" + std::to_string(10 + i) + std::string(193, 'x');
  }
  return path;
}

std::string readAnyLength(const std::string& path) {
  int fd = hostOpen(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "(cannot open: " + std::string(std::strerror(errno)) + ")";
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

void writeAnyLength(const std::string& path, const std::string& content) {
  int fd = hostOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  ::close(fd);
}

// Removes a tree by descriptors, so that no path grows long.
void removeTreeAt(int dirFd, const char* name) {
  int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::unlinkat(dirFd, name, 0);
    return;
  }
  DIR* dir = fdopendir(fd);
  std::vector<std::string> names;
  while (dirent* e = readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  for (const std::string& n : names) removeTreeAt(dirfd(dir), n.c_str());
  closedir(dir);
  ::unlinkat(dirFd, name, AT_REMOVEDIR);
}

TEST(LongStartFolder, StartsListsAndSavesThere) {
  const std::string folder = longFolder();
  ASSERT_GE(folder.size(), 5000u);
  TestApp t({.startFolder = folder});
  const std::string host = t.root().string() + "/" + folder;
  writeAnyLength(host + "/notes.txt", "hello\n");

  t.startToMainScreen();
  EXPECT_EQ(t.beeps(), 1);  // no settings file yet
  // The folder itself, not the root: its one file is on the list, and the
  // header shows the folder's short names.
  std::string list;
  for (int r = 5; r < 24; ++r) list += t.row(r);
  EXPECT_NE(list.find("NOTES.TXT"), std::string::npos) << t.screenDump();
  EXPECT_EQ(t.app().shell.startDirectory.substr(0, 9), "LEVEL1~1\\");
  EXPECT_NE(t.row(0).find("LEVEL1~1\\LEVEL1~1"), std::string::npos) << t.screenDump();

  t.key(keys::esc);
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  EXPECT_EQ(t.exitCode(), 0);
  EXPECT_EQ(t.beeps(), 1);  // the save worked: no second beep
  EXPECT_EQ(readAnyLength(host + "/vorn56.dat").size(), 502u);
  EXPECT_FALSE(t.exists("vorn56.dat"));
  removeTreeAt(AT_FDCWD, (t.root() / folder.substr(0, folder.find('/'))).c_str());
}

}  // namespace
}  // namespace kf::test

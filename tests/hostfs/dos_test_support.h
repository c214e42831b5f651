/*
 * Gives each DOS service test a new host folder, mapped as drive C:, and a Dos that works on it.
 * TempTree prepares the files and looks at the results directly on the host, past the Dos, so a
 * fault in a service cannot hide itself. DosTest searches and reads through the services instead.
 * The free functions turn a calendar date and time into host or DOS form, for comparing time
 * stamps.
 */
#pragma once
// A temporary host folder tree and a Dos over it, for the DOS service tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hostfs/dos.h"

namespace kf::test {

class TempTree {
 public:
  TempTree() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-dos-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing
    // null. If it fails, root_ stays empty and the destructor has nothing to remove.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) root_ = buffer.data();
  }
  ~TempTree() {
    if (root_.empty()) return;
    // Errors go into ec because a destructor must not throw. A folder gets its permissions back
    // before increment tries to enter it, and links are passed over because chmod would change
    // what they point to.
    std::error_code ec;
    // Folders made read-only by a test must be writable again to be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
    chmod(root_.c_str(), 0700);
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder when it is destroyed, while the first object still uses
  // it.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  // For a file in a subfolder call folder() first, since the stream creates no folders. An
  // existing file is overwritten.
  void file(const std::string& relative, const std::string& content = "") const {
    std::ofstream(path(relative), std::ios::binary) << content;
  }
  void folder(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }
  // A missing file gives an empty string too; exists() tells the two apart.
  std::string content(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // lstat does not follow links, so a link counts as existing even when its target is gone.
  bool exists(const std::string& relative) const {
    struct stat st {};
    return lstat(path(relative).c_str(), &st) == 0;
  }
  // Sets the modification time; false when the file system cannot hold it.
  bool setTime(const std::string& relative, int64_t epoch) const {
    // Access time first, then modification time, both in whole seconds.
    struct timespec times[2] = {{static_cast<time_t>(epoch), 0}, {static_cast<time_t>(epoch), 0}};
    struct stat st {};
    // Reading the time back catches a file system that accepts the call but stores another value.
    return utimensat(AT_FDCWD, path(relative).c_str(), times, 0) == 0 && stat(path(relative).c_str(), &st) == 0 &&
           st.st_mtim.tv_sec == epoch;
  }

 private:
  std::string root_;
};

// Host time of a local date and time.
inline int64_t localEpoch(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime find out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// Years from 1980 in the top seven bits, then four bits of month and five of day: 29 February 1996
// is 16 << 9 | 2 << 5 | 29 = 0x205D. Holds years 1980 to 2107.
inline constexpr uint16_t dosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are kept in steps of two: 13:45:30 is 13 << 11 | 45 << 5 | 15 = 0x6DAF, and 13:45:31
// gives the same value.
inline constexpr uint16_t dosTime(int hour, int minute, int second) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// One entry of a listing as the find record holds it.
struct Listed {
  std::string name;
  uint8_t attr = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

class DosTest : public ::testing::Test {
 protected:
  DosTest()
      : dos(std::make_unique<Dos>(std::map<char, std::string>{{'C', tree.root()}}, std::vector<std::string>{},
                                  [this] { ++activities; })) {}

  // Every entry Find First/Next reports for the mask, and the error that
  // ended the search.
  std::vector<Listed> list(const std::string& mask, uint8_t attrMask, uint16_t* endError = nullptr) {
    std::vector<Listed> out;
    // findNext is given nothing but this record, so the same one must serve the whole search.
    uint8_t record[FindRecord::size] = {};
    FindRecord dta{record};
    DosStatus s = dos->findFirst(mask, attrMask, dta);
    while (s.ok()) {
      Listed e;
      e.name = reinterpret_cast<const char*>(record + FindRecord::nameOffset);
      e.attr = record[FindRecord::attrOffset];
      // The fields are little-endian and are put together byte by byte, whatever the host's byte
      // order. The top byte of the size is widened first, because 128 or more shifted by 24 does
      // not fit an int.
      e.time = static_cast<uint16_t>(record[22] | record[23] << 8);
      e.date = static_cast<uint16_t>(record[24] | record[25] << 8);
      e.size = static_cast<uint32_t>(record[26] | record[27] << 8 | record[28] << 16 | static_cast<uint32_t>(record[29]) << 24);
      out.push_back(e);
      // Blanks over the old name make sure that findNext writes its own closing null: a leftover
      // one could otherwise end the new name by luck.
      std::fill(record + FindRecord::nameOffset, record + FindRecord::size, ' ');
      s = dos->findNext(dta);
    }
    if (endError) *endError = s.error;
    return out;
  }
  std::vector<std::string> names(const std::string& mask, uint8_t attrMask) {
    std::vector<std::string> out;
    for (const Listed& e : list(mask, attrMask)) out.push_back(e.name);
    return out;
  }
  // The result points into the listing, so the caller must keep that vector alive and unchanged
  // while using it.
  const Listed* find(const std::vector<Listed>& listing, const std::string& name) {
    for (const Listed& e : listing)
      if (e.name == name) return &e;
    return nullptr;
  }
  // A failed open comes back as text such as "<error 2>", so that a comparison with the expected
  // content shows the code. Longer files take several reads of up to 256 bytes.
  std::string readAll(const std::string& path) {
    DosResult<uint16_t> h = dos->open(path, OpenMode::read);
    if (!h.ok()) return "<error " + std::to_string(h.error) + ">";
    std::string out;
    uint8_t buffer[256];
    for (;;) {
      DosResult<uint32_t> n = dos->read(h.value, buffer, sizeof buffer);
      if (!n.ok() || n.value == 0) break;
      out.append(reinterpret_cast<char*>(buffer), n.value);
    }
    dos->close(h.value);
    return out;
  }

  // Declared before dos because the constructor needs its root for drive C:, and so that the
  // folder is removed only after the Dos is gone.
  TempTree tree;
  int activities = 0;  // the services that reported file activity
  std::unique_ptr<Dos> dos;
};

}  // namespace kf::test

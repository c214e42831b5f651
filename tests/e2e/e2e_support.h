#pragma once
// Small pieces the end-to-end tests share.
#include <stdlib.h>

#include <ctime>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kf::e2e {

// A file time long before any day a test runs on (June 2020).
constexpr time_t oldStamp = 1592217060;

// Characters from..from+count of a captured line (UTF-8, one glyph a column).
inline std::string columns(const std::string& line, size_t from, size_t count) {
  std::string out;
  size_t col = 0;
  for (size_t i = 0; i < line.size() && col < from + count;) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (col >= from) out += line.substr(i, len);
    i += len;
    ++col;
  }
  return out;
}

// A new empty folder for one test; empty path when none could be made.
inline std::filesystem::path makeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrafon-e2e-XXXXXX").string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The whole content of a file (empty when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The pid of the child of `parent` that runs kestrafon, or -1.
inline int kestrafonChildOf(int parent) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::istringstream stat(slurp(e.path() / "stat"));
    std::string pid, comm, state;
    int ppid = 0;
    stat >> pid >> comm >> state >> ppid;
    if (ppid == parent && comm == "(kestrafon)") return std::stoi(pid);
  }
  return -1;
}

}  // namespace kf::e2e

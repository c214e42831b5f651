#pragma once
// Runs a program with arguments (no shell) and collects what it prints.
#include <string>
#include <vector>

namespace kf::e2e {

struct ProcessResult {
  int exitCode = -1;  // -1 when it could not be run or did not exit normally
  std::string output;  // standard output
};

ProcessResult runProcess(const std::vector<std::string>& argv);

}  // namespace kf::e2e

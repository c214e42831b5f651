// The command line's exit statuses and messages, from the real program with
// its standard output on a full device, closed, or on a file: output that
// is cut short is never passed off as done, and two modes at once are
// refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

enum class Stdout { file, full, closed };

struct RunResult {
  int status = -1;  // -1: did not exit normally
  std::string errors;
  std::string output;  // what reached the file, for Stdout::file
};

// Runs the program in `folder` with `args`, standard output as asked and
// standard error captured.
RunResult runProgram(const fs::path& folder, const std::vector<std::string>& args, Stdout out) {
  RunResult result;
  const fs::path outFile = folder / ".." / (folder.filename().string() + ".out");
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return result;
  std::vector<std::string> argv{KESTRAFON_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const std::string drives = "KESTRAFON_DRIVES=C=" + folder.string();
  std::vector<std::string> env{drives, "VIRUZORE=C:\\nosettings", "PATH=/usr/bin:/bin", "LC_ALL=C",
                               "KESTRAFON_PRINTER=" + (folder / "printer.out").string()};
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(err[0]);
    ::close(err[1]);
    return result;
  }
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    ::dup2(err[1], 2);
    if (out == Stdout::closed) {
      ::close(1);
    } else {
      const int fd = out == Stdout::full ? ::open("/dev/full", O_WRONLY)
                                         : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0) ::_exit(126);
      ::dup2(fd, 1);
    }
    ::execve(cargs[0], cargs.data(), cenv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(err[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.errors.append(buffer, static_cast<size_t>(n));
  }
  ::close(err[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (out == Stdout::file) {
    result.output = slurp(outFile);
    std::error_code ignored;
    fs::remove(outFile, ignored);
  }
  return result;
}

struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  Stdout out;
  int status;
  const char* errors;  // standard error, exactly
  const char* output;  // the start of standard output (Stdout::file only)
  bool printed = false;  // the job reached the printer file
};

const char* const noSpace = "kestrafon: write error: No space left on device\n";
const char* const closedOutput = "kestrafon: write error: Bad file descriptor\n";
const char* const twoModes = "kestrafon: --print and --count cannot be used together\nTry 'kestrafon --help'.\n";
const char* const noSpaceForTheJob = "kestrafon: standard output: No space left on device\n";
const char* const closedForTheJob = "kestrafon: standard output: Bad file descriptor\n";
const char* const twoForms = "kestrafon: --text and --pdf cannot be used together\nTry 'kestrafon --help'.\n";

// More than the output buffer holds: the failure comes part-way.
std::vector<std::string> manyCounts() {
  std::vector<std::string> args{"--count"};
  args.insert(args.end(), 200, "a.txt");
  return args;
}

const StatusCase statusCases[] = {
    {"HelpIntoAFile", {"--help"}, Stdout::file, 0, "", "Usage: kestrafon"},
    {"HelpIntoAFullDevice", {"--help"}, Stdout::full, 1, noSpace, ""},
    {"HelpIntoAClosedOutput", {"--help"}, Stdout::closed, 1, closedOutput, ""},
    {"VersionIntoAFile", {"--version"}, Stdout::file, 0, "", "kestrafon "},
    {"VersionIntoAFullDevice", {"--version"}, Stdout::full, 1, noSpace, ""},
    {"VersionIntoAClosedOutput", {"--version"}, Stdout::closed, 1, closedOutput, ""},
    {"CountIntoAFile", {"--count", "a.txt"}, Stdout::file, 0, "", "      1       1       1       1 a.txt\n"},
    {"CountIntoAFullDevice", {"--count", "a.txt"}, Stdout::full, 1, noSpace, ""},
    {"ALongCountIntoAFullDevice", manyCounts(), Stdout::full, 1, noSpace, ""},
    {"CountIntoAClosedOutput", {"--count", "a.txt"}, Stdout::closed, 1, closedOutput, ""},
    // A file that cannot be read keeps its own status and message.
    {"CountOfAMissingFileIntoAFullDevice", {"--count", "none.txt"}, Stdout::full, 1,
     "kestrafon: none.txt: No such file or directory\n", ""},
    // A print into a file writes nothing on standard output: closed is fine.
    {"PrintIntoAFileWithAClosedOutput", {"--print", "a.txt"}, Stdout::closed, 0, "", "", true},
    // The job on standard output: the printer's bytes, or the text form.
    {"PrintToStandardOutputIntoAFile", {"--print", "--output", "-", "a.txt"}, Stdout::file, 0, "", "\xDA\xC4\xC4"},
    {"PrintToStandardOutputIntoAFullDevice", {"--print", "--output", "-", "a.txt"}, Stdout::full, 1,
     noSpaceForTheJob, ""},
    {"PrintToAClosedStandardOutput", {"--print", "--output", "-", "a.txt"}, Stdout::closed, 1, closedForTheJob, ""},
    {"TextIntoAFile", {"--print", "--text", "a.txt"}, Stdout::file, 0, "", "\xE2\x94\x8C\xE2\x94\x80"},
    {"TextIntoAFullDevice", {"--print", "--text", "a.txt"}, Stdout::full, 1, noSpaceForTheJob, ""},
    {"TextIntoAClosedOutput", {"--print", "--text", "a.txt"}, Stdout::closed, 1, closedForTheJob, ""},
    {"TextAndPdf", {"--print", "--text", "--pdf", "a.txt"}, Stdout::file, 2, twoForms, ""},
    {"PrintThenCount", {"--print", "--count", "a.txt"}, Stdout::file, 2, twoModes, ""},
    {"CountThenPrint", {"--count", "--print", "a.txt"}, Stdout::file, 2, twoModes, ""},
};

class CommandLineStatus : public ::testing::TestWithParam<StatusCase> {
 protected:
  void SetUp() override {
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    std::ofstream(folder / "a.txt", std::ios::binary) << "one line\r\n";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  fs::path folder;
};

TEST_P(CommandLineStatus, SaysWhatHappened) {
  const StatusCase& c = GetParam();
  const RunResult r = runProgram(folder, c.args, c.out);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.errors, c.errors);
  EXPECT_EQ(r.output.substr(0, std::string(c.output).size()), c.output);
  // Two modes at once do nothing at all.
  EXPECT_EQ(slurp(folder / "printer.out").find("one line\r\n") != std::string::npos, c.printed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineStatus, ::testing::ValuesIn(statusCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kf::e2e

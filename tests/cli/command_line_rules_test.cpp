// The command-line print as users of pr and lp expect it: what it says on
// standard error, and its exit status, for each rule.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "print/engine_fixture.h"
#include "cli/command_line_print.h"

extern char** environ;

namespace kf::test {
namespace {

// One row of the table below: files to write, arguments to run, and what must come of it. Members
// left out at the end of a row are empty. An empty printed or shown is not checked, but an empty
// saidOnError demands that standard error stays silent.
struct Rule {
  // GoogleTest takes it as part of the test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name, content
  std::vector<std::string> args;                            // "@out" is the output file option
  int status;
  std::vector<std::string> saidOnError;  // each appears on standard error
  std::string printed;                   // what the output file holds ("" for no check)
  std::string shown;                     // what standard output holds ("" for no check)
};

// Text of blank lines that fills the given number of 66-line pages exactly. For 70000 pages that
// is 4,620,000 newlines: the first mode counts 70000 full pages and the one begun after the last
// newline, 70001. The second gives 77001, which fits 60 lines a page. Held in 16 bits, they would
// come out as 4465 and 11465.
std::string pagesOf(int pages) { return std::string(static_cast<size_t>(66 * pages), '\n'); }

// In the page range row, 70 lines make 2 pages (66 + 4), so pages 5 to 6 print nothing; that is a
// warning and the status stays 0. The failing command writes two lines to standard error, and the
// expected text ends in a newline right after the first, so the second must not follow it.
// /dev/full can be opened but refuses every write, which tests a failure after the opening.
const Rule rules[] = {
    {"ABadFileAmongSeveralIsSaidAndTheOthersPrinted",
     {{"a.txt", "a\n"}, {"b.txt", "b\n"}},
     {"--print", "--no-header", "@out", "a.txt", "nosuch.txt", "b.txt"},
     1,
     {"kestrafon: nosuch.txt: No such file or directory"},
     "a\n\fb\n\f"},
    {"APageRangePastTheEndWarns",
     {{"a.txt", std::string(70, '\n')}},
     {"--print", "--no-header", "@out", "--pages", "5-6", "a.txt"},
     0,
     {"kestrafon: a.txt: warning: 2 pages, nothing from page 5 on"},
     ""},
    {"ACommandThatFailsIsSaidWithItsStatusAndFirstLine",
     {{"a.txt", "a\n"}},
     {"--print", "--output",
      "|cat > /dev/null; echo 'lp: Destination \"q1\" is not accepting jobs.' >&2; echo more >&2; exit 1", "a.txt"},
     1,
     {"kestrafon: the printer failed: exit status 1: lp: Destination \"q1\" is not "
      "accepting jobs.\n"},
     ""},
    {"ADeviceThatFailsIsSaidWithTheSystemError",
     {{"a.txt", "a\n"}},
     {"--print", "--output", "/dev/full", "a.txt"},
     1,
     {"kestrafon: the printer failed: /dev/full: No space left on device"},
     ""},
    {"CountIsExactPastSixteenBitsInEveryMode",
     {{"a.txt", pagesOf(70000)}},
     {"--count", "--no-header", "a.txt"},
     0,
     {},
     "",
     "  70001   77001       1       1 a.txt\n"},
};

class CommandLineRule : public ::testing::TestWithParam<Rule> {
 protected:
  // Unlike the fixture of the other command-line tests, this one adds no PATH, so each test
  // decides which commands can be found. The streams are not emptied, as each test runs the print
  // once.
  int run(std::vector<std::string> args, std::vector<std::string> env) {
    env.push_back("KESTRAFON_DRIVES=C=" + files.path().string());
    env.push_back("VIRUZORE=C:\\");
    CommandLineContext context{env, files.path().string(), out, err};
    // The table is built before any temporary folder exists, so @out stands for the path until
    // now. The arguments are a copy, and the table keeps its @out.
    for (std::string& a : args)
      if (a == "@out") a = "--output=" + printer.file("out.prn");
    return runCommandLine(args, context);
  }
  TemporaryFolder files, printer;
  std::ostringstream out, err;
};

TEST_P(CommandLineRule, SaysWhatHappenedWithItsStatus) {
  const Rule& rule = GetParam();
  for (const auto& [name, content] : rule.files) files.write(name, content);
  EXPECT_EQ(run(rule.args, {"PATH=/usr/bin:/bin"}), rule.status) << err.str();
  for (const std::string& said : rule.saidOnError) EXPECT_NE(err.str().find(said), std::string::npos) << err.str();
  // A rule that names no message requires silence, so an unexpected warning fails it.
  if (rule.saidOnError.empty()) {
    EXPECT_EQ(err.str(), "");
  }
  if (!rule.printed.empty()) {
    EXPECT_EQ(printer.read("out.prn"), rule.printed);
  }
  if (!rule.shown.empty()) {
    EXPECT_EQ(out.str(), rule.shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, CommandLineRule, ::testing::ValuesIn(rules),
                         [](const auto& tested) { return std::string(tested.param.name); });

// This and the next test borrow the fixture without a rule, so they must not call GetParam, which
// works only in the tests made from the table.
TEST_F(CommandLineRule, HelpListsTheExitStatuses) {
  EXPECT_EQ(run({"--help"}, {}), 0);
  for (const char* line : {"Exit status:", "  0  done", "  1  a file could not be read", "  2  wrong arguments",
                           "--output PATH      append the job to PATH", "A FILE of -\nis standard input"})
    EXPECT_NE(out.str().find(line), std::string::npos) << line;
}

TEST_F(CommandLineRule, TheFallbackFileIsSaidOnStandardError) {
  files.write("a.txt", "a\n");
  // No printer setting and no spooler on this PATH.
  EXPECT_EQ(run({"--print", "--no-header", "a.txt"}, {"PATH=/nonexistent"}), 0);
  // The fallback file is made in the folder the print is started from, and using it is no failure:
  // the status is 0.
  EXPECT_EQ(err.str(),
            "kestrafon: no spooler destination; printing into " + files.file("kestrafon.prn") + "\n");
  EXPECT_EQ(files.read("kestrafon.prn"), "a\n\f");
}

// The real program, with its standard streams set up as a shell would.
struct Spawned {
  // As waitpid gives it, so it must be read with WIFEXITED, WIFSIGNALED and their like, not
  // compared with an exit status.
  int status = 0;
  std::string errors;
};

// Starts the built program in the given folder and waits for its end. The child carries out the
// file actions in the order they are added: input, output, the error file, then the change of
// folder. Both descriptors stay the caller's to close.
Spawned spawnProgram(const std::vector<std::string>& args, int stdinFd, int stdoutFd, const TemporaryFolder& folder) {
  const std::string errorFile = folder.file("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
  std::vector<std::string> argv{KESTRAFON_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  // The pointers lead into the strings of argv, so they are taken only after its last element is
  // in; growing the vector later could move the strings. The list must end with a null pointer,
  // and so must the environment's.
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  // This is the child's whole environment: nothing of the tester's own settings or printers
  // reaches it.
  std::vector<std::string> env{"PATH=/usr/bin:/bin", "VIRUZORE=C:\\nosettings",
                               "KESTRAFON_DRIVES=C=" + folder.path().string()};
  std::vector<char*> envPointers;
  for (std::string& e : env) envPointers.push_back(e.data());
  envPointers.push_back(nullptr);
  pid_t pid = -1;
  Spawned result;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), envPointers.data()) == 0)
    waitpid(pid, &result.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  // Read only after the wait, when the child has written all it will.
  result.errors = folder.read("stderr");
  return result;
}

TEST(CommandLineProgram, ADashReadsStandardInput) {
  TemporaryFolder folder;
  folder.write("in", "from standard input\n");
  const int in = ::open(folder.file("in").c_str(), O_RDONLY);
  const int out = ::open(folder.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The first - is the value of --output, the second is the file to print.
  const Spawned run = spawnProgram({"--print", "--no-header", "--output", "-", "-"}, in, out, folder);
  ::close(in);
  ::close(out);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
  EXPECT_EQ(folder.read("out"), "from standard input\n\f");
}

TEST(CommandLineProgram, AClosedPipeOnStandardOutputEndsItQuietlyBySigpipe) {
  TemporaryFolder folder;
  folder.write("big.txt", numberedLines(200000));
  int pipeFds[2];
  // The reading end is closed before the program starts; otherwise the child would inherit it, the
  // pipe would still have a reader, and a full pipe would block the program instead of ending it.
  ASSERT_EQ(pipe(pipeFds), 0);
  ::close(pipeFds[0]);  // the reader has gone
  const int in = ::open("/dev/null", O_RDONLY);
  const Spawned run = spawnProgram({"--print", "--output", "-", "big.txt"}, in, pipeFds[1], folder);
  ::close(in);
  ::close(pipeFds[1]);
  // Death by the signal itself is required, as a shell pipeline expects; an exit with an error
  // status would not do.
  ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGPIPE);
  EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace kf::test

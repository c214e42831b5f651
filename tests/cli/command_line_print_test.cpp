// The command-line print: its arguments, its messages, and that it prints
// the same bytes as the full-screen job.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "print/engine_fixture.h"
#include "cli/command_line_print.h"

namespace kf::test {
namespace {

// Runs the command-line print inside the test process and catches what it says and what it prints.
// The folder of source files serves both as drive C and as the folder the print is started from;
// the printer folder is kept apart from it. Tests write their sources with files, call run, then
// compare its status, the two streams and the bytes in out.prn.
class CommandLine : public ::testing::Test {
 protected:
  // Both streams are emptied first, so a test that runs twice sees only the messages of the last
  // run. The output file is not emptied: a second job stands after the first in out.prn. VIRUZORE
  // names the root of drive C, so a settings file written into files is the one that is read.
  int run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    out.str("");
    err.str("");
    env.push_back("KESTRAFON_DRIVES=C=" + files.path().string());
    env.push_back("VIRUZORE=C:\\");
    // A PATH of the test's own stays the only one, for the printer
    // command's shell too.
    if (!findEnvironmentValue(env, "PATH")) env.push_back("PATH=/usr/bin:/bin");
    CommandLineContext context{env, files.path().string(), out, err};
    return runCommandLine(args, context);
  }
  std::string output() const { return printer.read("out.prn"); }
  std::string outputOption() const { return "--output=" + printer.file("out.prn"); }

  TemporaryFolder files;
  TemporaryFolder printer;
  std::ostringstream out, err;
};

// The status -1 cannot be mistaken for an exit status, which is 0 to 255: it tells the caller that
// there was no command-line job to do.
TEST_F(CommandLine, NoArgumentsMeansTheFullScreenProgram) { EXPECT_EQ(run({}), -1); }

TEST_F(CommandLine, HelpAndVersion) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_NE(out.str().find("--print"), std::string::npos);
  EXPECT_NE(out.str().find("--pages FIRST-LAST"), std::string::npos);
  EXPECT_EQ(run({"--version"}), 0);
  // The version macro must be a string literal, as it is joined here with the literals around it.
  EXPECT_EQ(out.str(), "kestrafon " KESTRAFON_VERSION "\n");
}

TEST_F(CommandLine, WrongArgumentsAreReportedWithStatusTwo) {
  // The file exists, so the status 2 below can come only from the arguments; a missing file would
  // give 1.
  files.write("a.txt", "x");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, {"a.txt"}, {"--print"}, {"--print", "--pmode", "7", "a.txt"},
        {"--print", "--pages", "4-3", "a.txt"}, {"--print", "--pages", "x", "a.txt"},
        {"--print", "--pages", "2-3", "a.txt", "a.txt"}, {"--print", "--pmode"}, {"--print", "--box=1", "a.txt"}}) {
    EXPECT_EQ(run(args), 2) << args[0];
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the program's name.
    EXPECT_EQ(err.str().rfind("kestrafon: ", 0), 0u);
    EXPECT_NE(err.str().find("--help"), std::string::npos);
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(CommandLine, PageRanges) {
  EXPECT_EQ(parsePageRange("3-4"), std::make_pair(uint16_t{3}, uint16_t{4}));
  EXPECT_EQ(parsePageRange("5"), std::make_pair(uint16_t{5}, uint16_t{5}));
  // A first page of 0 is raised to 1.
  EXPECT_EQ(parsePageRange("0-2"), std::make_pair(uint16_t{1}, uint16_t{2}));
  // An open end becomes 65535, the greatest page number the 16-bit type holds.
  EXPECT_EQ(parsePageRange("7-"), std::make_pair(uint16_t{7}, uint16_t{65535}));
  EXPECT_FALSE(parsePageRange("-3"));
  // 99999 does not fit 16 bits and is refused; cut to 16 bits it would have passed as page 34463.
  EXPECT_FALSE(parsePageRange("99999"));
}

TEST_F(CommandLine, AMissingFileFailsWithStatusOneAndNoEndCode) {
  EXPECT_EQ(run({"--print", "--no-header", outputOption(), "nosuch.txt"}), 1);
  EXPECT_NE(err.str().find("nosuch.txt: No such file or directory"), std::string::npos);
  EXPECT_EQ(output(), "");
}

TEST_F(CommandLine, APrinterThatCannotBeOpenedFailsWithStatusOne) {
  files.write("a.txt", "x\n");
  EXPECT_EQ(run({"--print", "--output", "/nonexistent-folder/lp0", "a.txt"}), 1);
  EXPECT_NE(err.str().find("the printer failed: /nonexistent-folder/lp0"), std::string::npos);
}

TEST_F(CommandLine, ACommandThatFailsFailsThePrint) {
  files.write("a.txt", "x\n");
  // The command reads the whole job before it exits with 4, so no write fails and the failure
  // shows only in the exit status, after the last byte.
  EXPECT_EQ(run({"--print", "--output", "|cat > /dev/null; exit 4", "a.txt"}), 1);
  EXPECT_NE(err.str().find("status 4"), std::string::npos);
}

TEST_F(CommandLine, TheHeaderNamesTheFileAsGiven) {
  files.write("notes.txt", "x\n");
  EXPECT_EQ(run({"--print", outputOption(), "notes.txt"}), 0);
  // The 30 bytes from offset 80 are the label cell of 17 bytes, a blank, and the name in capitals
  // filled with blanks. The name itself therefore starts at 80 + 18 = 98, the offset the next test
  // reads.
  EXPECT_EQ(output().substr(80, 30), "\xB3 Filename:     \xB3 NOTES.TXT   ");
  // The header takes the first 402 bytes; the text and the form feed that ends the job follow it.
  EXPECT_EQ(output().substr(402), "x\n\f");
}

TEST_F(CommandLine, AUtf8NameIsPrintedInThePrintersCodePage) {
  files.write("caf\xC3\xA9 \xE2\x82\xAC.txt", "x\n");
  EXPECT_EQ(run({"--print", outputOption(), "caf\xC3\xA9 \xE2\x82\xAC.txt"}), 0);
  // \xC3\xA9 is code page 437's 0x82, upper-cased as the header does; the
  // euro sign has no place there.
  EXPECT_EQ(output().substr(98, 12), std::string("CAF\x82 ?.TXT  "));
}

TEST_F(CommandLine, TheSettingsFileIsReadAndTheOptionsWin) {
  SettingsBlock s = SettingsBlock::defaults();
  s.pmode = 3;
  s.headerOff = 1;
  s.formFeedCode[0] = '#';
  // The settings file is the bare bytes of the block, so its size must be exactly that of the
  // structure.
  files.write("vorn56.dat", std::string(reinterpret_cast<const char*>(s.bytes()), sizeof s));
  files.write("a.txt", "a\n\n\nb\n");
  EXPECT_EQ(run({"--print", outputOption(), "a.txt"}), 0);
  // Mode 3 drops the two blank lines, and the # from the settings stands where the form feed
  // would.
  EXPECT_EQ(output(), "a\nb\n#");
  EXPECT_EQ(run({"--print", "--pmode=1", "--line-numbers", outputOption(), "a.txt"}), 0);
  // The first job left 5 bytes, so the second starts at offset 5. --pmode=1 wins over the file's
  // mode 3 and the blank lines are back, while the header stays off and the # still ends the job,
  // as no option speaks of them. The number 5 belongs to the line begun after the last newline.
  EXPECT_EQ(output().substr(5), "\r    1 a\n\r    2 \n\r    3 \n\r    4 b\n\r    5 #");
}

// Without VIRUZORE: a settings file in the folder the print is started from,
// else the one in the user's configuration folder, as the full-screen
// program keeps them.
TEST_F(CommandLine, TheSettingsFileIsFoundWhereTheFullScreenProgramKeepsIt) {
  namespace fs = std::filesystem;
  // The two settings files differ only in this byte, so the last byte of a job tells which of them
  // was read.
  auto settingsEndingWith = [](char formFeed) {
    SettingsBlock s = SettingsBlock::defaults();
    s.pmode = 3;
    s.headerOff = 1;
    s.formFeedCode[0] = static_cast<uint8_t>(formFeed);
    return std::string(reinterpret_cast<const char*>(s.bytes()), sizeof s);
  };
  fs::create_directories(files.path() / "config/kestrafon");
  fs::create_directories(files.path() / "work");
  files.write("config/kestrafon/vorn56.dat", settingsEndingWith('#'));
  files.write("work/a.txt", "a\n\n\nb\n");
  // The context is built here and not by run, which would set VIRUZORE and start the print in the
  // root of the drive.
  CommandLineContext context{{"KESTRAFON_DRIVES=C=" + files.path().string(),
                              "XDG_CONFIG_HOME=" + (files.path() / "config").string(), "PATH=/usr/bin:/bin"},
                             (files.path() / "work").string(), out, err};
  EXPECT_EQ(runCommandLine({"--print", outputOption(), "a.txt"}, context), 0) << err.str();
  EXPECT_EQ(output(), "a\nb\n#");

  // Now both places hold a settings file, and the % shows that the starting folder comes before
  // the configuration folder.
  files.write("work/vorn56.dat", settingsEndingWith('%'));
  EXPECT_EQ(runCommandLine({"--print", outputOption(), "a.txt"}, context), 0) << err.str();
  EXPECT_EQ(output(), "a\nb\n#a\nb\n%");  // --output appends
}

TEST_F(CommandLine, ADashPrintsToStandardOutput) {
  files.write("a.txt", "x\n");
  const std::string captured = printer.file("stdout");
  // With - the job goes to the real standard output, not to the stream of the context. A child
  // process redirects its own descriptor 1 into a file, so that of the test program stays as it
  // is.
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    // Leaving by _exit runs no destructors or exit handlers in the child, whose copies of the
    // fixture's folders belong to the parent. It flushes no stdio buffers either, so the print
    // must have written out its bytes before it returns.
    _exit(run({"--print", "--no-header", "--output", "-", "a.txt"}));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(printer.read("stdout"), "x\n\f");
}

// A spooler of shell scripts: lp keeps the job and answers as lp does, and
// lpoptions describes a raw queue.
TEST_F(CommandLine, AJobToTheSpoolerSaysItsRequestIdAsLpDoes) {
  TemporaryFolder spooler;
  // The shell gives $0 as the path the script was found by, so the job is kept beside it as
  // lp.job.
  spooler.write("lp", "#!/bin/sh\ncat > \"$0.job\"\necho 'request id is office-42 (1 file(s))'\n");
  spooler.write("lpoptions", "#!/bin/sh\necho \"printer-make-and-model='Local Raw Printer'\"\n");
  // Without the execute permission the scripts could not be run as commands from the PATH.
  chmod(spooler.file("lp").c_str(), 0755);
  chmod(spooler.file("lpoptions").c_str(), 0755);
  files.write("a.txt", "x\n");
  // The scripts' folder comes first, so they are found before any real lp; /usr/bin and /bin still
  // supply cat.
  const std::vector<std::string> env{"PATH=" + spooler.path().string() + ":/usr/bin:/bin", "LPDEST=office"};
  EXPECT_EQ(run({"--print", "--no-header", "a.txt"}, env), 0);
  EXPECT_EQ(err.str(), "request id is office-42 (1 file(s))\n");
  EXPECT_EQ(spooler.read("lp.job"), "x\n\f");
  // A job into a file has no request id to say.
  EXPECT_EQ(run({"--print", "--no-header", outputOption(), "a.txt"}, env), 0);
  // Since run empties the stream, an empty text here means the second job said nothing, though the
  // same spooler was on its PATH.
  EXPECT_EQ(err.str(), "");
}

TEST_F(CommandLine, CountShowsThePagesOfEveryMode) {
  files.write("a.txt", std::string(200, '\n'));
  files.write("b.txt", "");
  EXPECT_EQ(run({"--count", "a.txt", "b.txt"}), 0);
  // There is one column for each mode. The 200 blank lines need 4 pages in the first two and
  // collapse to one in the others; an empty file still counts as one page.
  EXPECT_EQ(out.str(), "      4       4       1       1 a.txt\n      1       1       1       1 b.txt\n");
  EXPECT_EQ(run({"--count", "a.txt", "nosuch"}), 1);
  EXPECT_NE(err.str().find("nosuch"), std::string::npos);
}

// The command-line print and the full-screen job give the same bytes.
class SameAsTheScreenJob : public PrintEngineTest {
 protected:
  // The keys are given before the job starts, so its questions find their answers waiting. For a
  // range these are 3 and 4, the same pages as --pages 3-4.
  std::string screenJob(const std::string& content, bool range) {
    drive.write("A.TXT", content);
    showList({"A.TXT"});
    keys({keys::enter});
    if (range) {
      typed("3");
      keys({keys::enter});
      typed("4");
      keys({keys::enter});
    }
    engine.runPrintJob(range);
    return printed();
  }
  // Each call has a folder of its own, so jobs that append never mix. VIRUZORE names a folder that
  // is not created, which leaves the options alone to match the settings of the screen job.
  std::string commandLineJob(const std::string& content, std::vector<std::string> options) {
    TemporaryFolder folder;
    folder.write("a.txt", content);
    std::ostringstream out, err;
    CommandLineContext context{{"KESTRAFON_DRIVES=C=" + folder.path().string(), "VIRUZORE=C:\\nosettings"},
                               folder.path().string(), out, err};
    options.insert(options.begin(), "--print");
    options.push_back("--output=" + folder.file("out.prn"));
    options.push_back("a.txt");
    EXPECT_EQ(runCommandLine(options, context), 0) << err.str();
    return folder.read("out.prn");
  }
};

TEST_F(SameAsTheScreenJob, InEveryModeWithLineNumbersAndBoxes) {
  std::string content;
  // The rows mix what the modes may treat differently: runs of blank lines, form feeds inside the
  // text, box characters, and lines of up to 108 characters.
  for (int i = 0; i < 400; ++i) {
    content += (i % 9 == 0) ? "\n\n\n" : "";
    content += (i % 40 == 0) ? "\f" : "";
    content += "row " + std::to_string(i) + " \xC4\xC4\xB3 " + std::string(static_cast<size_t>(i % 97), 'x') + "\r\n";
  }
  settings.headerOff = 1;
  settings.lineNumbersOn = 1;
  settings.userBoxSet = 1;
  for (uint8_t mode = 0; mode < 4; ++mode) {
    settings.pmode = mode;
    printerFolder.write("printer.out", "");
    engine.job.blankLineRun = 0;  // as in a program just started
    const std::string fromScreen = screenJob(content, false);
    const std::string cli =
        commandLineJob(content, {"--pmode", std::to_string(mode), "--no-header", "--line-numbers", "--box"});
    // The mode is a uint8_t, which a stream would show as a character, hence the int.
    EXPECT_TRUE(sameBytes(cli, fromScreen)) << "mode " << int(mode);
  }
}

TEST_F(SameAsTheScreenJob, ForAPageRange) {
  settings.headerOff = 1;
  const std::string fromScreen = screenJob(numberedLines(400), true);
  const std::string cli = commandLineJob(numberedLines(400), {"--no-header", "--pages", "3-4"});
  EXPECT_TRUE(sameBytes(cli, fromScreen));
  // Two empty outputs would be equal too; the size shows that pages were really printed.
  EXPECT_GT(cli.size(), 1000u);
}

}  // namespace
}  // namespace kf::test

// The text form of a command-line job (--text, or standard output on a
// terminal): the pages of the printer job as UTF-8 text with LF line ends,
// form feeds between pages and none of the printer codes.
#include <algorithm>
#include <sstream>

#include "cli/command_line_print.h"
#include "cli/text_job_renderer.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

constexpr char formFeed = '\f';

class TextForm : public ::testing::Test {
 protected:
  int run(std::vector<std::string> args, bool outputIsTerminal = false) {
    out.str("");
    err.str("");
    std::vector<std::string> env{"KESTRAFON_DRIVES=C=" + files.path().string(), "VIRUZORE=C:\\",
                                 "PATH=/usr/bin:/bin", "KESTRAFON_PRINTER=" + printer.file("printer.prn")};
    CommandLineContext context{env, files.path().string(), out, err, outputIsTerminal};
    return runCommandLine(args, context);
  }
  // The job as text (or raw with --raw), printed afresh into a file.
  std::string print(std::vector<std::string> args) {
    std::filesystem::remove(printer.file("job.txt"));
    args.insert(args.begin(), {"--print", "--output", printer.file("job.txt")});
    EXPECT_EQ(run(args), 0) << err.str();
    return printer.read("job.txt");
  }
  void writeSettings(const SettingsBlock& s) {
    files.write("vorn56.dat", std::string(reinterpret_cast<const char*>(s.bytes()), sizeof s));
  }

  TemporaryFolder files;
  TemporaryFolder printer;
  std::ostringstream out, err;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TextForm, TheFrameIsUtf8BoxDrawingAndTheLinesEndInLf) {
  files.write("a.txt", "one\r\n\xC9\xCD\xBB \x82t\xE9\r\n");
  const std::string text = print({"--text", "--line-numbers", "a.txt"});
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_GE(lines.size(), 8u) << text;
  EXPECT_EQ(lines[0].rfind("\u250C\u2500\u2500\u2500", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "\u2510");
  EXPECT_EQ(lines[1].rfind("\u2502 Filename:     \u2502 A.TXT ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[4].rfind("\u2514\u2500", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "    1 one");
  // Code page 437's double frame and accented letters.
  EXPECT_EQ(lines[7], "    2 \u2554\u2550\u2557 \u00E9t\u0398");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), formFeed);
}

TEST_F(TextForm, TheSamePagesAsThePrinterWithAFormFeedBetweenThem) {
  std::string numbered;
  for (int i = 1; i <= 150; ++i) numbered += "line " + std::to_string(i) + "\r\n";
  files.write("long.txt", numbered);
  const std::string raw = print({"--line-numbers", "long.txt"});
  const std::string text = print({"--text", "--line-numbers", "long.txt"});
  ASSERT_EQ(std::count(raw.begin(), raw.end(), formFeed), 3);
  EXPECT_EQ(std::count(text.begin(), text.end(), formFeed), 3);
  // Page for page, the same lines.
  std::istringstream rawPages(raw), textPages(text);
  for (std::string rawPage, textPage; std::getline(rawPages, rawPage, formFeed);) {
    ASSERT_TRUE(std::getline(textPages, textPage, formFeed));
    EXPECT_EQ(std::count(textPage.begin(), textPage.end(), '\n'), std::count(rawPage.begin(), rawPage.end(), '\n'));
  }
  EXPECT_NE(text.find("\n  150 line 150\n"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(TextForm, LeavesThePrinterCodesOut) {
  SettingsBlock s = SettingsBlock::defaults();
  const uint8_t init[] = {27, '@', 0xFF}, nlq[] = {27, 'x', 1, 0xFF}, end[] = {'E', 'N', 'D', 0xFF},
                feed[] = {'#', 12, 0xFF};
  std::copy(std::begin(init), std::end(init), s.initCode);
  std::copy(std::begin(nlq), std::end(nlq), s.nlqCode);
  std::copy(std::begin(end), std::end(end), s.endCode);
  std::copy(std::begin(feed), std::end(feed), s.formFeedCode);
  s.nlqOn = 1;
  s.headerOff = 1;
  writeSettings(s);
  files.write("a.txt", "text\n");
  EXPECT_EQ(print({"a.txt"}), "\x1B@\x1Bx\x01text\n#\fEND");
  EXPECT_EQ(print({"--text", "a.txt"}), "text\n\f");
}

TEST_F(TextForm, UTF8TextPassesAndNothingReachesTheTerminalAsACommand) {
  // With the control-character filter off the printer would take a file's
  // own escape sequence as a command: the text shows it as code page 437's
  // arrow, and a C1 control as the square.
  SettingsBlock s = SettingsBlock::defaults();
  s.filterOn = 0;
  writeSettings(s);
  files.write("u.txt", "caf\xC3\xA9 \xE2\x82\xAC \x1B[2J \xC2\x9B!\n");
  EXPECT_EQ(print({"--text", "--no-header", "u.txt"}), "caf\u00E9 \u20AC \u2190[2J \u25A0!\n\f");
  files.write("c.txt", std::string("bell\x07 esc\x1B nul") + '\0' + " del\x7F\n");
  EXPECT_EQ(print({"--text", "--no-header", "c.txt"}), "bell\u2022 esc\u2190 nul  del\u2302\n\f");
}

// Bytes fed one at a time, as the device may hand them over: a sequence
// split between two takes is still one character, and what breaks UTF-8
// (a stray lead, an overlong form, a surrogate, a cut sequence) is a square
// for each piece, as Unicode recommends.
TEST_F(TextForm, UTF8AcrossTakesAndBrokenSequences) {
  std::string text;
  JobRenderer::Sink sink = [&text](const uint8_t* bytes, size_t count) {
    text.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  };
  TextJobRenderer renderer(sink);
  const std::string header = "\xDA\xC4\r\n", body = "\xE2\x82\xAC\xF0\x9F\x98\x80 \xFF\xC0\xAF\xED\xA0\x80 \xE2\x82";
  renderer.take(reinterpret_cast<const uint8_t*>(header.data()), header.size());
  renderer.textIsUtf8(true);
  for (char c : body) renderer.take(reinterpret_cast<const uint8_t*>(&c), 1);
  // The file ends inside a sequence: one square for what is left of it.
  renderer.textIsUtf8(false);
  EXPECT_TRUE(renderer.finish());
  EXPECT_EQ(text, "\u250C\u2500\n\u20AC\U0001F600 \u25A0\u25A0\u25A0\u25A0\u25A0\u25A0 \u25A0");
}

struct DestinationCase {
  const char* name;
  std::vector<std::string> args;
  bool terminal;
  bool text;
  bool pdf;
};

const DestinationCase destinationCases[] = {
    {"DashToATerminalIsText", {"--output", "-"}, true, true, false},
    {"DashToAPipeIsRaw", {"--output", "-"}, false, false, false},
    {"RawToATerminalIsRaw", {"--raw", "--output", "-"}, true, false, false},
    {"PdfToATerminalIsPdf", {"--pdf", "--output", "-"}, true, false, true},
    {"TextIntoAPdfNameIsText", {"--text", "--output", "job.pdf"}, false, true, false},
    {"AFileFromATerminalIsRaw", {"--output", "job.prn"}, true, false, false},
};

class TextFormDestination : public TextForm, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(TextFormDestination, IsChosenByTheOptionsAndTheTerminal) {
  const DestinationCase& c = GetParam();
  std::vector<std::string> args{"--print"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("a.txt");
  const CommandLineOptions options = parseCommandLine(args);
  ASSERT_EQ(options.error, "");
  CommandLineContext context{{}, files.path().string(), out, err, c.terminal};
  const PrinterTarget target = commandLineTarget(options, context);
  EXPECT_EQ(target.text, c.text);
  EXPECT_EQ(target.pdf, c.pdf);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFormDestination, ::testing::ValuesIn(destinationCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TextForm, TextAloneGoesToStandardOutputAndTwoFormsAreRefused) {
  const CommandLineOptions options = parseCommandLine({"--print", "--text", "a.txt"});
  CommandLineContext context{{}, files.path().string(), out, err, false};
  EXPECT_EQ(commandLineTarget(options, context).kind, PrinterTarget::Kind::standardOutput);
  files.write("a.txt", "x\n");
  const std::pair<const char*, const char*> pairs[] = {{"--text", "--raw"}, {"--raw", "--pdf"}, {"--text", "--pdf"}};
  for (const auto& [first, second] : pairs) {
    EXPECT_EQ(run({"--print", first, second, "a.txt"}), 2);
    EXPECT_EQ(err.str(), std::string("kestrafon: ") + first + " and " + second +
                             " cannot be used together\nTry 'kestrafon --help'.\n");
  }
  EXPECT_FALSE(printer.exists("printer.prn"));
}

}  // namespace
}  // namespace kf::test

// Print jobs as PDF pages: the command line and the full-screen job, read
// back with poppler's tools.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/command_line_print.h"
#include "print/engine_fixture.h"
#include "pdf/pdf_reader.h"
#include "printcore/page_count.h"

namespace kf::test {
namespace {

// Text with blank runs, form feeds and long stretches: the print modes give
// it different page counts.
std::string mixedText() {
  // The order of the tests matters: i = 341 would be a form feed by the second rule, but it is a
  // multiple of 11 and becomes a blank line, which leaves form feeds at 50, 147 and 244. The
  // longest line has 77 characters, so none wraps at 80 columns.
  std::string text;
  for (int i = 0; i < 400; ++i) {
    if (i % 7 == 3 || i % 7 == 4 || i % 11 == 0) {
      text += "\r\n";
    } else if (i % 97 == 50) {
      text += "\f";
    } else {
      text += "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 70), 'x') + "\r\n";
    }
  }
  return text;
}

class PdfPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!popplerToolsPresent()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
  }
  int run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    out.str("");
    err.str("");
    env.push_back("KESTRAFON_DRIVES=C=" + files.path().string());
    env.push_back("VIRUZORE=C:\\");
    env.push_back("PATH=/usr/bin:/bin");
    CommandLineContext context{env, files.path().string(), out, err};
    return runCommandLine(args, context);
  }
  // Pages per print mode as --count shows them.
  std::vector<int> countedPages(const std::vector<std::string>& options, const std::string& name = "MIXED.TXT") {
    std::vector<std::string> args{"--count"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(name);
    EXPECT_EQ(run(args), 0) << err.str();
    std::istringstream line(out.str());
    std::vector<int> pages(4);
    for (int& p : pages) line >> p;
    return pages;
  }

  TemporaryFolder files;
  // Output goes to a folder of its own, apart from the files being printed.
  TemporaryFolder printed;
  std::ostringstream out, err;
};

TEST_F(PdfPrint, EveryModeGivesAsManySheetsAsItCounts) {
  files.write("MIXED.TXT", mixedText());
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--no-header"}, {"--line-numbers"}, {"--no-header", "--line-numbers"}}) {
    const std::vector<int> counted = countedPages(options);
    for (int mode = 0; mode < 4; ++mode) {
      std::vector<std::string> args{"--print", "--pmode", std::to_string(mode), "--output",
                                    printed.file("job.pdf")};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back("MIXED.TXT");
      // A failed run has to end the test here: job.pdf is reused for all the modes, and the
      // document of the previous one would otherwise be counted in its place.
      ASSERT_EQ(run(args), 0) << err.str();
      EXPECT_EQ(pdfPageCount(printed.file("job.pdf")), counted[static_cast<size_t>(mode)])
          << "mode " << mode << (options.empty() ? "" : " " + options[0]) << (options.size() > 1 ? " " + options[1] : "");
    }
  }
}

// Files whose lines take more rows on paper than the count gives them (tabs
// past column 80, lines wider than the sheet) or fewer (an 80-character line
// before its CR LF counts twice), each line with a tag that must come out.
// No file ends just where a page does, which would give an empty sheet of
// its own (as counted) after the last.
struct WideFile {
  const char* name;
  std::string text;
  std::vector<std::string> tags;
};

std::vector<WideFile> wideFiles() {
  WideFile header{"TCP.H", {}, {}}, crlf{"CRLF.TXT", {}, {}}, wide{"WIDE.TXT", {}, {}};
  for (int i = 0; i < 299; ++i) {
    const std::string n = std::to_string(1000 + i);
    header.text += "#define\tTCP_OPTION_" + n + "\t\t\t\t\t\t\t0x" + n + "\t/* option " + n + " end" + n + " */\n";
    header.tags.push_back("TCP_OPTION_" + n);
    header.tags.push_back("end" + n + " */");
    crlf.text += "B" + n + std::string(70, 'c') + "E" + n + "\r\n";
    crlf.tags.push_back("B" + n + "cc");
    crlf.tags.push_back("cE" + n);
    wide.text += "L" + n + std::string(190, 'w') + "E" + n + "\n";
    wide.tags.push_back("L" + n + "ww");
    wide.tags.push_back("wE" + n);
  }
  return {header, crlf, wide};
}

TEST_F(PdfPrint, LinesWiderOrNarrowerOnPaperThanCountedGiveTheCountedSheetsWithEveryCharacter) {
  for (const WideFile& file : wideFiles()) files.write(file.name, file.text);
  for (const WideFile& file : wideFiles()) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--no-header"}, {"--line-numbers"}}) {
      const std::string label = std::string(file.name) + (options.empty() ? "" : " " + options[0]);
      const std::vector<int> counted = countedPages(options, file.name);
      for (int mode = 0; mode < 4; ++mode) {
        std::vector<std::string> args{"--print", "--pmode", std::to_string(mode), "--output", printed.file("job.pdf")};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(file.name);
        ASSERT_EQ(run(args), 0) << err.str();
        EXPECT_EQ(pdfPageCount(printed.file("job.pdf")), counted[static_cast<size_t>(mode)])
            << label << ", mode " << mode;
        // The lines of a sheet that holds run-on lines are set closer: read at their columns.
        const std::string text = pdfText(printed.file("job.pdf"), true);
        // pdftotext ends each page with a form feed: no page is without text.
        size_t start = 0;
        for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
          EXPECT_NE(text.find_first_not_of(" \n", start), end) << label << ", mode " << mode << ": an empty sheet";
        // A tag may be cut where its line runs on at the right edge.
        std::string joined;
        for (char ch : text)
          if (ch != '\n' && ch != '\f') joined += ch;
        for (const std::string& tag : file.tags)
          EXPECT_NE(joined.find(tag), std::string::npos) << label << ", mode " << mode << ": " << tag;
      }
      // A range ends on a page end in mid-line too: the pages asked for, none empty.
      std::vector<std::string> args{"--print", "--pmode", "0", "--pages", "2-3", "--output", printed.file("range.pdf")};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back(file.name);
      ASSERT_EQ(run(args), 0) << err.str();
      EXPECT_EQ(pdfPageCount(printed.file("range.pdf")), 2) << label;
      const std::string range = pdfText(printed.file("range.pdf"), true);
      EXPECT_NE(range.find_first_not_of(" \n", range.find('\f') + 1), range.rfind('\f')) << label << ": an empty sheet";
    }
  }
}

TEST_F(PdfPrint, AFileIsUtf8WhenItsFirstMultiByteSequenceComesLate) {
  std::string text;
  while (text.size() < 30000) text += "plain ascii text on a line\n";
  text.resize(30000);
  files.write("LATE.TXT", text + "\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9\n");
  ASSERT_EQ(run({"--print", "--output", printed.file("late.pdf"), "LATE.TXT"}), 0) << err.str();
  EXPECT_NE(pdfText(printed.file("late.pdf"), false).find("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9"),
            std::string::npos);
  // A stray byte anywhere makes the whole file code page 437.
  files.write("STRAY.TXT", "caf\xC3\xA9\n" + text + "\x82\n");
  ASSERT_EQ(run({"--print", "--output", printed.file("stray.pdf"), "STRAY.TXT"}), 0) << err.str();
  EXPECT_NE(pdfText(printed.file("stray.pdf"), false).find("caf\xE2\x94\x9C\xE2\x8C\x90"), std::string::npos);
}

TEST_F(PdfPrint, ThePdfOptionAndTheSettingAskForPagesAndEachJobReplacesTheLast) {
  files.write("A.TXT", "first\r\n");
  files.write("B.TXT", "second\r\n");
  // The name does not end in .pdf, so the pages come from the option here and from the pdf: prefix
  // of the setting below. Both runs write to the same path, so finding "second" without "first"
  // shows that the file was replaced and not appended to.
  ASSERT_EQ(run({"--print", "--pdf", "--output", printed.file("job.out"), "A.TXT"}), 0) << err.str();
  EXPECT_EQ(printed.read("job.out").rfind("%PDF-", 0), 0u);
  ASSERT_EQ(run({"--print", "B.TXT"}, {"KESTRAFON_PRINTER=pdf:" + printed.file("job.out")}), 0) << err.str();
  const std::string text = pdfText(printed.file("job.out"), false);
  EXPECT_NE(text.find("second"), std::string::npos);
  EXPECT_EQ(text.find("first"), std::string::npos);
  // Through a command: the document on its standard input.
  ASSERT_EQ(run({"--print", "A.TXT"}, {"KESTRAFON_PRINTER=pdf|cat > " + printed.file("piped.pdf")}), 0) << err.str();
  EXPECT_EQ(pdfPageCount(printed.file("piped.pdf")), 1);
}

// A job that fails is no document: the one the file held stays, and no
// part of the new one is left beside it.
TEST_F(PdfPrint, AFailedJobLeavesTheEarlierDocumentAsItWas) {
  files.write("A.TXT", "first\r\n");
  ASSERT_EQ(run({"--print", "--output", printed.file("good.pdf"), "A.TXT"}), 0) << err.str();
  const std::string good = printed.read("good.pdf");
  for (const std::vector<std::string>& how :
       {std::vector<std::string>{"--output", printed.file("good.pdf")}, std::vector<std::string>{"--pdf"}}) {
    std::vector<std::string> args{"--print"};
    args.insert(args.end(), how.begin(), how.end());
    args.push_back("MISSING.TXT");
    EXPECT_EQ(run(args, {"KESTRAFON_PRINTER=pdf:" + printed.file("good.pdf")}), 1);
    EXPECT_NE(err.str().find("good.pdf is left as it was"), std::string::npos) << err.str();
    EXPECT_EQ(printed.read("good.pdf"), good);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(printed.path()), {}), 1);
  }
}

TEST_F(PdfPrint, TwoFilesAreOneDocumentAndARangeKeepsItsPages) {
  files.write("MIXED.TXT", mixedText());
  files.write("B.TXT", "second file\r\n");
  const int mode1 = countedPages({})[1];
  ASSERT_EQ(run({"--print", "--pmode", "1", "--output", printed.file("two.pdf"), "MIXED.TXT", "B.TXT"}), 0);
  // The second file starts on a sheet of its own, so its single line adds exactly one page to the
  // count of the first.
  EXPECT_EQ(pdfPageCount(printed.file("two.pdf")), mode1 + 1);
  ASSERT_EQ(run({"--print", "--pmode", "1", "--pages", "2-3", "--output", printed.file("range.pdf"), "MIXED.TXT"}), 0);
  EXPECT_EQ(pdfPageCount(printed.file("range.pdf")), 2);
  EXPECT_NE(pdfText(printed.file("range.pdf"), false).find("line 6"), std::string::npos);
}

TEST_F(PdfPrint, AFileOfUtf8TextKeepsItsLettersAndTheHeaderItsFrame) {
  // The literal is split before the "e" because a hex escape takes in all the hex digits that
  // follow it, and "\x9Fe" would be read as one escape.
  files.write("UTF8.TXT", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x80\x94 na\xC3\xAFve\r\n");
  // The byte 0x82 after a plain letter is not valid UTF-8, so this file has to be read as code
  // page 437, where it is é. Both files are in one job, so the encoding must be settled for each
  // file and not once for the document.
  files.write("CP437.TXT", "caf\x82 \xC9\xCD\xBB\r\n");
  ASSERT_EQ(run({"--print", "--output", printed.file("u.pdf"), "UTF8.TXT", "CP437.TXT"}), 0) << err.str();
  const std::string text = pdfText(printed.file("u.pdf"), false);
  EXPECT_NE(text.find("Grüße aus Köln — naïve"), std::string::npos) << text;
  EXPECT_NE(text.find("café ╔═╗"), std::string::npos) << text;
  // Neither file contains this corner, so it can only come from the header box.
  EXPECT_NE(text.find("┌"), std::string::npos) << "the header box frame";
}

// The full-screen job: two marked files into pdf:PATH.
class PdfScreenJob : public PrintEngineTest {
 protected:
  void SetUp() override {
    if (!popplerToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed";
    // The target has to be set before the job runs. From then on the fixture's printer writes a
    // PDF into its own folder.
    printer.useTarget(parsePrinterSetting("pdf:" + printerFolder.file("job.pdf"), "/"));
  }
};

TEST_F(PdfScreenJob, MarkedFilesArriveAsOneDocument) {
  drive.write("ONE.TXT", numberedLines(150));
  drive.write("TWO.TXT", "second file\r\n");
  // SKIP.TXT is listed but neither written nor marked, so the job has to pass over it without
  // trying to open it.
  showList({"ONE.TXT", "SKIP.TXT", "TWO.TXT"});
  mark(0);
  mark(2);
  engine.runPrintJob(false);
  const std::filesystem::path pdf = printerFolder.file("job.pdf");
  // The 150 lines take three pages, 55 under the header, then 60 and 35, and the second file adds
  // one.
  EXPECT_EQ(pdfPageCount(pdf), 4);
  const std::string text = pdfText(pdf, false);
  EXPECT_NE(text.find("second file"), std::string::npos);
  EXPECT_NE(text.find("ONE.TXT"), std::string::npos);
}

// The screen job takes the file a byte at a time: its sheets too are the
// pages the count gives, in print mode 0 and in the modes that break pages.
TEST_F(PdfScreenJob, WideLinesGiveTheCountedSheetsInEveryMode) {
  const std::vector<WideFile> wide = wideFiles();
  std::vector<std::string> names;
  for (const WideFile& file : wide) {
    drive.write(file.name, file.text);
    names.push_back(file.name);
  }
  showList(names);
  for (size_t k = 0; k < wide.size(); ++k) {
    for (uint8_t mode : {0, 1}) {
      settings.pmode = mode;
      PageCounter counter(settings);
      counter.add(reinterpret_cast<const uint8_t*>(wide[k].text.data()), wide[k].text.size());
      mark(k);
      engine.runPrintJob(false);
      EXPECT_EQ(pdfPageCount(printerFolder.file("job.pdf")), static_cast<int>(counter.pages(mode)))
          << wide[k].name << ", mode " << int{mode};
    }
  }
}

// A PDF printer that fails on the way: the first run takes 3000 bytes of
// the document and goes away; the one after takes all.
struct PdfCapture {
  TemporaryFolder here;
};
class PdfPrinterStops : protected PdfCapture, public PrintEngineTest {
 protected:
  // The marker file "started" tells the two runs apart. The first run creates it, reads 3000 bytes
  // and exits, which breaks the pipe under the job, and a later run finds it and keeps its whole
  // input in resumed.pdf.
  PdfPrinterStops()
      : PrintEngineTest("pdf|cd '" + here.path().string() +
                        "' && if [ -e started ]; then cat > resumed.pdf; else touch started; head -c 3000 > /dev/null; fi") {}
  void SetUp() override {
    if (!popplerToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed";
  }
};

TEST_F(PdfPrinterStops, YesWithAStartPageResumesThereInANewDocument) {
  // Long enough that its pages overflow what a pipe holds: the printer
  // has gone before the document is all written.
  drive.write("A.TXT", numberedLines(12000));
  showList({"A.TXT"});
  keys({keys::enter, asciiKey('y')});
  typed("3");
  keys({keys::enter});
  EXPECT_FALSE(engine.runPrintJob(false));
  ASSERT_TRUE(lastWaitShowing(3, "Print Error!"));
  // 12000 lines are 201 pages of 60 (the first with its header): pages 3 to 201.
  const std::filesystem::path resumed = here.path() / "resumed.pdf";
  EXPECT_EQ(pdfPageCount(resumed), 199);
  const std::string text = pdfText(resumed, false);
  EXPECT_EQ(text.find("line 100\n"), std::string::npos);
  EXPECT_NE(text.find("line 120\n"), std::string::npos);
}

}  // namespace
}  // namespace kf::test

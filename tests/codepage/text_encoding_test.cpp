// Which files print as UTF-8 text, and what the spooler's answers mean.
#include "codepage/text_encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <filesystem>

#include <string>

#include "printer/spooler_queue.h"
#include "pdf/paper.h"

namespace kf::test {
namespace {

bool utf8(const std::string& s) { return looksLikeUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// The text needs at least one whole multi-byte sequence and no broken one; only a sequence cut by
// the end is forgiven. So C3 A9 and later a cut E2 94 pass, while a cut C3 after plain letters
// does not. In the frame, C9 asks for a continuation byte and CD is not one.
TEST(TextEncoding, OnlyValidMultiByteTextIsUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"plain ASCII", "hello\r\n", false},
      {"accented letters", "caf\xC3\xA9 na\xC3\xAFve", true},
      {"box drawing in UTF-8", "\xE2\x95\x94\xE2\x95\x90", true},
      {"code page 437 frame", "\xC9\xCD\xCD\xBB", false},
      {"code page 437 accent", "caf\x82", false},
      {"a sequence cut by the end of the block", "caf\xC3\xA9 \xE2\x94", true},
      {"only a cut sequence", "abc\xC3", false},
      {"an overlong form", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"valid then a stray byte", "caf\xC3\xA9 \x82", false},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(c.bytes), c.utf8) << c.name;
}

TEST(SpoolerQueue, RawQueuesAndDefaultMedia) {
  // A queue with a raw model, or with no options at all, does not count as having a driver.
  EXPECT_FALSE(optionsDescribeDriverQueue("copies=1 printer-make-and-model='Local Raw Printer' printer-state=3"));
  EXPECT_TRUE(optionsDescribeDriverQueue("copies=1 printer-make-and-model='Generic PDF Printer' printer-state=3"));
  EXPECT_FALSE(optionsDescribeDriverQueue(""));
  EXPECT_EQ(mediaFromOptions("copies=1 media=iso_a4_210x297mm", ""), "iso_a4_210x297mm");
  // Without a media option the starred PageSize choice counts: Gray's star is on another option's
  // line, and A4.Fullbleed is cut at the dot.
  EXPECT_EQ(mediaFromOptions("copies=1", "ColorModel/Color Mode: *Gray RGB\nPageSize/Page Size: Letter A4 *A4.Fullbleed A5\n"),
            "A4");
  EXPECT_EQ(mediaFromOptions("copies=1", "PageSize/Page Size: *Letter A4\n"), "Letter");
  EXPECT_EQ(mediaFromOptions("", ""), "");
}

// Uses EXPECT throughout: an ASSERT would return at the first failure and leave LOCPATH changed
// and the folder behind.
TEST(Paper, TheSettingThenTheQueueThenTheSystemThenTheLocale) {
  // The process id keeps runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kf-paper-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string legalFile = (folder / "legal").string(), emptyFile = (folder / "empty").string();
  std::ofstream(legalFile) << "# the system's paper\nlegal\n";
  std::ofstream(emptyFile) << "";
  // A locale whose sheet is Letter, made here: the machine may have none.
  const std::string locales = (folder / "locales").string();
  std::filesystem::create_directories(folder / "locales" / "en_US.UTF-8");
  std::system(("localedef -c -i en_US -f UTF-8 " + locales + "/en_US.UTF-8 >/dev/null 2>&1").c_str());
  // localedef can report an error status after mere warnings, so the file it leaves is what
  // counts.
  const bool haveUsLocale = std::filesystem::exists(folder / "locales" / "en_US.UTF-8" / "LC_PAPER");
  const char* oldLocPath = std::getenv("LOCPATH");
  // Copied because setenv may invalidate the text getenv pointed to; the old pointer then only
  // tells unset from empty.
  const std::string savedLocPath = oldLocPath ? oldLocPath : "";
  if (haveUsLocale) ::setenv("LOCPATH", locales.c_str(), 1);
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::string queueMedia, systemFile;
    const char* paper;
    bool refused;
  };
  // An unknown setting ends the search with A4 and a refusal, though the queue says Letter; an
  // unknown queue media is skipped without one, and the system file's Legal wins.
  const Case cases[] = {
      {"the setting first", {"KESTRAFON_PAPER=legal"}, "A4", legalFile, "Legal", false},
      {"the setting in any case", {"KESTRAFON_PAPER=EXECUTIVE"}, "", legalFile, "Executive", false},
      {"an unknown setting is refused", {"KESTRAFON_PAPER=tabloid"}, "Letter", legalFile, "A4", true},
      {"the queue's media", {}, "iso_a5_148x210mm", legalFile, "A5", false},
      {"an unknown media passes on", {}, "Custom.4x6in", legalFile, "Legal", false},
      {"PAPERSIZE", {"PAPERSIZE=a3"}, "", legalFile, "A3", false},
      {"PAPERCONF over the system file", {"PAPERCONF=" + legalFile}, "", emptyFile, "Legal", false},
      {"the system file", {}, "", legalFile, "Legal", false},
      {"nothing says: A4", {"LANG=C"}, "", emptyFile, "A4", false},
  };
  for (const Case& c : cases) {
    const PaperChoice choice = choosePaper(c.environment, c.queueMedia, c.systemFile);
    EXPECT_STREQ(choice.paper.name, c.paper) << c.name;
    EXPECT_EQ(!choice.refusal.empty(), c.refused) << c.name;
  }
  EXPECT_NE(choosePaper({"KESTRAFON_PAPER=tabloid"}, "").refusal.find("A4, Letter, Legal, A3, A5, Executive"),
            std::string::npos);
  if (haveUsLocale) {
    EXPECT_STREQ(choosePaper({"LC_PAPER=en_US.UTF-8"}, "", emptyFile).paper.name, "Letter");
    // PAPERSIZE outranks the locale, which alone would give Letter.
    EXPECT_STREQ(choosePaper({"LC_ALL=en_US.UTF-8", "PAPERSIZE=a4"}, "", emptyFile).paper.name, "A4");
  }
  // Has to come before the skip below, which returns from the test. A variable that was unset is
  // removed again, not left empty.
  if (oldLocPath) ::setenv("LOCPATH", savedLocPath.c_str(), 1); else ::unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
  if (!haveUsLocale) GTEST_SKIP() << "localedef cannot make en_US.UTF-8: the locale's paper is not tried";
}

// At 72 units to the inch the margin is 18. Letter, 612 by 792, leaves 756 for the area's height
// of 792, so its scale can be at most about 0.95. The 0.01 allows for float rounding.
TEST(Paper, ThePrintAreaStaysInsideAQuarterInchAndIsScaledOnlyToFit) {
  for (const Paper& paper : {paperA4(), paperLetter()}) {
    const Placement p = placePrintArea(paper);
    EXPECT_LE(p.scale, 1.0f);
    EXPECT_GE(p.left, 18 - 0.01f) << paper.name;
    EXPECT_GE(p.top, 18 - 0.01f) << paper.name;
    EXPECT_LE(p.left + 576 * p.scale, paper.width - 18 + 0.01f) << paper.name;
    EXPECT_LE(p.top + 792 * p.scale, paper.height - 18 + 0.01f) << paper.name;
    // It fills the sheet in one direction: no smaller than it must be.
    EXPECT_TRUE(std::abs(p.left - 18) < 0.01f || std::abs(p.top - 18) < 0.01f) << paper.name;
  }
  // Inside the margins 964 units remain each way, more than 576 and 792, so the area must keep its
  // size and not grow.
  const Paper big{"big", 1000, 1000};
  EXPECT_EQ(placePrintArea(big).scale, 1.0f);
}

}  // namespace
}  // namespace kf::test

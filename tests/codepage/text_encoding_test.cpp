// Which files print as UTF-8 text, and what the spooler's answers mean.
#include "codepage/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "printer/spooler_queue.h"
#include "pdf/paper.h"

namespace kf::test {
namespace {

bool utf8(const std::string& s) { return looksLikeUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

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
  EXPECT_FALSE(optionsDescribeDriverQueue("copies=1 printer-make-and-model='Local Raw Printer' printer-state=3"));
  EXPECT_TRUE(optionsDescribeDriverQueue("copies=1 printer-make-and-model='Generic PDF Printer' printer-state=3"));
  EXPECT_FALSE(optionsDescribeDriverQueue(""));
  EXPECT_EQ(mediaFromOptions("copies=1 media=iso_a4_210x297mm", ""), "iso_a4_210x297mm");
  EXPECT_EQ(mediaFromOptions("copies=1", "ColorModel/Color Mode: *Gray RGB\nPageSize/Page Size: Letter A4 *A4.Fullbleed A5\n"),
            "A4");
  EXPECT_EQ(mediaFromOptions("copies=1", "PageSize/Page Size: *Letter A4\n"), "Letter");
  EXPECT_EQ(mediaFromOptions("", ""), "");
}

TEST(Paper, TheSettingThenTheSpoolerThenTheLocale) {
  EXPECT_STREQ(choosePaper({"KESTRAFON_PAPER=letter"}, "A4").name, "Letter");
  EXPECT_STREQ(choosePaper({"KESTRAFON_PAPER=A4"}, "Letter").name, "A4");
  EXPECT_STREQ(choosePaper({}, "iso_a4_210x297mm").name, "A4");
  EXPECT_STREQ(choosePaper({"KESTRAFON_PAPER=tabloid"}, "Letter").name, "Letter");
  EXPECT_STREQ(choosePaper({}, "").name, localePaper().name);
}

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
  const Paper big{"big", 1000, 1000};
  EXPECT_EQ(placePrintArea(big).scale, 1.0f);
}

}  // namespace
}  // namespace kf::test

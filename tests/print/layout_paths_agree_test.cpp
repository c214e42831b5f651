// The per-byte rules (the screen job) and the block rules (the command-line
// print and the page count) must give the same bytes and the same counters.
#include <gtest/gtest.h>

#include <random>

#include "print/page_layout.h"
#include "printer_capture.h"

namespace kf::test {
namespace {

std::string randomText(std::mt19937& rng, size_t size) {
  // Mostly words and line ends, with every kind of byte the rules treat apart.
  static constexpr uint8_t rare[] = {0x09, 0x0C, 0x0D, 0x1B, 0x00, 0x7F, 0x80, 0xB3, 0xC4, 0xDA, 0xFF, 0x0A};
  std::string text;
  std::uniform_int_distribution<int> pick(0, 99), letter('a', 'z'), rareOne(0, sizeof rare - 1), lineLength(0, 120);
  int lineLeft = lineLength(rng);
  while (text.size() < size) {
    const int p = pick(rng);
    if (lineLeft-- <= 0) {
      if (p < 30) text += "\r\n";
      else if (p < 40) text += "\n\n\n";
      else if (p < 45) text += "  \n";
      else text += "\n";
      lineLeft = lineLength(rng);
    } else if (p < 15) {
      text.push_back(' ');
    } else if (p < 19) {
      text.push_back(static_cast<char>(rare[rareOne(rng)]));
    } else {
      text.push_back(static_cast<char>(letter(rng)));
    }
  }
  return text;
}

struct Outcome {
  std::string bytes;
  PrintJob job;
};

struct LayoutSetup {
  uint8_t pmode, filterOn, userBoxSet, lineNumbersOn, headerOff;
  uint16_t startPage, lastPage;
  bool range;
};

Outcome run(const LayoutSetup& setup, const std::string& text, bool blocks, std::mt19937& chunking, bool counting) {
  PrinterCapture capture;
  capture.device.open();
  SettingsBlock settings = SettingsBlock::defaults();
  settings.pmode = setup.pmode;
  settings.filterOn = setup.filterOn;
  settings.userBoxSet = setup.userBoxSet;
  settings.lineNumbersOn = setup.lineNumbersOn;
  settings.headerOff = setup.headerOff;
  settings.pageLength = 20;  // short pages: many breaks
  settings.pageMarginLines = 3;
  PrintJob job;
  job.startPage = setup.startPage;
  job.lastPage = setup.lastPage;
  job.rangeActive = setup.range;
  job.skippingPages = setup.startPage > 1;
  job.pageLineCount = setup.headerOff == 1 ? 0 : 5;
  const bool formFeedsOff = false;
  PrinterOutput output(settings, job, capture.device);
  PageLayout layout(job, settings, counting ? nullptr : &output, formFeedsOff);
  layout.beginFile();
  layout.beforeFirstByte();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  std::uniform_int_distribution<size_t> chunk(1, 300);
  size_t at = 0;
  while (at < text.size()) {
    if (blocks) {
      const size_t n = std::min(chunk(chunking), text.size() - at);
      const size_t taken = layout.handleBytes(bytes + at, n);
      at += taken;
      // A job that ends on the last byte of a block takes the whole block.
      if (taken < n || job.stopAfterPage) break;
    } else if (!layout.handleByte(bytes[at++])) {
      break;
    }
  }
  capture.device.close();
  return {capture.bytes(), job};
}

void expectSameCounters(const PrintJob& a, const PrintJob& b) {
  EXPECT_EQ(a.pageNumber, b.pageNumber);
  EXPECT_EQ(a.pageLineCount, b.pageLineCount);
  EXPECT_EQ(a.columnCount, b.columnCount);
  EXPECT_EQ(a.lineNumber, b.lineNumber);
  EXPECT_EQ(a.blankLineRun, b.blankLineRun);
  EXPECT_EQ(a.skippingPages, b.skippingPages);
  EXPECT_EQ(a.stopAfterPage, b.stopAfterPage);
  EXPECT_EQ(a.lastFileByte, b.lastFileByte);
}

TEST(LayoutPaths, BlocksAndSingleBytesAgreeInEverySetting) {
  std::mt19937 rng(20261222);
  const std::string text = randomText(rng, 40000);
  int cases = 0;
  for (uint8_t pmode = 0; pmode < 4; ++pmode)
    for (uint8_t filterOn = 0; filterOn < 2; ++filterOn)
      for (uint8_t boxSet = 0; boxSet < 2; ++boxSet)
        for (uint8_t numbers = 0; numbers < 2; ++numbers)
          for (const auto& [start, last, range] :
               {std::tuple<uint16_t, uint16_t, bool>{1, 0, false}, {4, 6, true}, {3, 999, true}}) {
            const LayoutSetup setup{pmode, filterOn, boxSet, numbers, static_cast<uint8_t>(cases % 2), start, last, range};
            SCOPED_TRACE(testing::Message() << "pmode " << int(pmode) << " filter " << int(filterOn) << " box "
                                            << int(boxSet) << " numbers " << int(numbers) << " pages " << start
                                            << "-" << last);
            std::mt19937 chunking(static_cast<unsigned>(cases++));
            const Outcome single = run(setup, text, false, chunking, false);
            const Outcome block = run(setup, text, true, chunking, false);
            ASSERT_EQ(single.bytes.size(), block.bytes.size());
            EXPECT_TRUE(single.bytes == block.bytes);
            expectSameCounters(single.job, block.job);
          }
}

TEST(LayoutPaths, CountingReachesThePageNumberOfPrinting) {
  std::mt19937 rng(7);
  const std::string text = randomText(rng, 30000);
  for (uint8_t pmode = 0; pmode < 4; ++pmode)
    for (uint8_t filterOn = 0; filterOn < 2; ++filterOn) {
      const LayoutSetup setup{pmode, filterOn, 0, 1, 0, 1, 0, false};
      std::mt19937 chunking(pmode);
      const Outcome printed = run(setup, text, false, chunking, false);
      const Outcome counted = run(setup, text, true, chunking, true);
      EXPECT_TRUE(counted.bytes.empty());
      EXPECT_EQ(printed.job.pageNumber, counted.job.pageNumber) << "pmode " << int(pmode);
      EXPECT_GT(counted.job.pageNumber, 5);
    }
}

// Found by the print rules fuzz target: a range whose last page ends on the
// last byte of a block takes the whole block, so the end of the job is told
// by the job, which the command-line print asks after every block.
TEST(LayoutPaths, ARangeThatEndsOnTheLastByteOfABlockSaysSoInTheJob) {
  PrinterCapture capture;
  capture.device.open();
  SettingsBlock settings = SettingsBlock::defaults();
  settings.pmode = 1;
  settings.filterOn = 0;  // the form feed of the text ends the page
  PrintJob job;
  job.startPage = 1;
  job.lastPage = 1;
  job.rangeActive = true;
  job.pageNumber = 1;
  const bool formFeedsOff = false;
  PrinterOutput output(settings, job, capture.device);
  PageLayout layout(job, settings, &output, formFeedsOff);
  layout.beginFile();
  layout.beforeFirstByte();
  const std::string text = "page one\r\n\x0C";
  EXPECT_EQ(layout.handleBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), text.size());
  EXPECT_TRUE(job.stopAfterPage);
}

}  // namespace
}  // namespace kf::test

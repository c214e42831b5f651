#pragma once
// One run of text through the byte rules of printing, in the settings and
// page range an input chooses, a byte at a time or in blocks.
#include <string>

#include "fuzz_support.h"
#include "printcore/page_layout.h"
#include "print/printer_capture.h"

namespace kf::fuzz {

struct LayoutChoice {
  uint8_t pmode = 1, filterOn = 1, userBoxSet = 0, lineNumbersOn = 0, headerOff = 0;
  uint16_t pageLength = 66, pageMarginLines = 6;
  uint16_t startPage = 1, lastPage = 0;
  bool range = false;
  unsigned chunkSeed = 0;

  static LayoutChoice from(Input& in) {
    LayoutChoice c;
    const uint8_t bits = in.byte();
    c.pmode = bits & 3;
    c.filterOn = bits >> 2 & 1;
    c.userBoxSet = bits >> 3 & 1;
    c.lineNumbersOn = bits >> 4 & 1;
    c.headerOff = bits >> 5 & 1;
    c.range = bits >> 6 & 1;
    // Short pages break often; a margin as long as the page is allowed too.
    c.pageLength = static_cast<uint16_t>(1 + in.below(90));
    c.pageMarginLines = static_cast<uint16_t>(in.below(c.pageLength + 2));
    c.startPage = static_cast<uint16_t>(1 + in.below(8));
    c.lastPage = static_cast<uint16_t>(in.below(12));
    c.chunkSeed = in.word();
    return c;
  }
};

struct LayoutOutcome {
  std::string bytes;
  PrintJob job;
};

inline LayoutOutcome runLayout(const LayoutChoice& c, const std::string& text, bool blocks, bool counting) {
  test::PrinterCapture capture;
  capture.device.open();
  SettingsBlock settings = SettingsBlock::defaults();
  settings.pmode = c.pmode;
  settings.filterOn = c.filterOn;
  settings.userBoxSet = c.userBoxSet;
  settings.lineNumbersOn = c.lineNumbersOn;
  settings.headerOff = c.headerOff;
  settings.pageLength = c.pageLength;
  settings.pageMarginLines = c.pageMarginLines;
  PrintJob job;
  if (!counting) {
    job.startPage = c.startPage;
    job.lastPage = c.lastPage;
    job.rangeActive = c.range;
    job.skippingPages = c.range && c.startPage > 1;
  }
  job.pageLineCount = c.headerOff == 1 ? 0 : 5;
  const bool formFeedsOff = false;
  PrinterOutput output(settings, job, capture.device);
  PageLayout layout(job, settings, counting ? nullptr : &output, formFeedsOff);
  layout.beginFile();
  layout.beforeFirstByte();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  unsigned seed = c.chunkSeed;
  size_t at = 0;
  while (at < text.size()) {
    if (blocks) {
      seed = seed * 1103515245u + 12345u;
      const size_t n = std::min<size_t>(1 + (seed >> 16) % 300, text.size() - at);
      const size_t taken = layout.handleBytes(bytes + at, n);
      at += taken;
      // A job that ends on the last byte of a block takes the whole block:
      // the job says so, as the command-line print asks it.
      if (taken < n || job.stopAfterPage) break;
    } else {
      // One byte at a time, as the screen job feeds them.
      at += layout.handleBytes(bytes + at, 1);
      if (job.stopAfterPage) break;
    }
  }
  capture.device.close();
  return {capture.bytes(), job};
}

}  // namespace kf::fuzz

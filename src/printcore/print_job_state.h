#pragma once
// The counters and flags of a print job. One instance lives as long as the
// program; the fields a job does not reset keep their values from the last
// job (blankLineRun, startPage, lastPage).
#include <cstdint>

namespace kf {

struct PrintJob {
  uint16_t pageNumber = 1;     // page being printed in the current file, from 1
  uint16_t pageLineCount = 0;  // lines counted on the current page
  uint8_t columnCount = 0;     // characters counted on the current line
  uint16_t lineNumber = 1;     // what the next line number shows
  uint8_t blankLineRun = 0;    // line feeds since the last non-blank character (kept small: only "above 2" matters)
  bool skippingPages = false;  // nothing but start codes and the header reaches the printer
  bool rangeActive = false;    // a Ctrl-P job: lastPage applies
  uint16_t startPage = 1;
  uint16_t lastPage = 0;
  bool stopAfterPage = false;  // the page break that ended lastPage ends the job
  uint8_t lastFileByte = 0;
  bool markedFound = false;
  bool listDone = false;
};

}  // namespace kf

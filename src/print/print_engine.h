#pragma once
// The print engine of the full-screen program: the print job over the
// marked files of the list page or the file under the bar, its progress
// strip and prompts, the Print menu, the page range and the page preview.
#include <array>
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "hostfs/dos.h"
#include "platform/key_codes.h"
#include "printcore/file_run.h"
#include "printcore/page_count.h"
#include "printcore/page_layout.h"
#include "printcore/print_job_state.h"
#include "printcore/printer_output.h"
#include "printer/printer_device.h"
#include "screen/outcome.h"
#include "screen/pull_down.h"
#include "screen/screen.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

enum class PreviewVariant : uint8_t { fileList, printMenu };

class PrintEngine {
 public:
  static constexpr size_t chunkSize = 22800;
  static constexpr size_t nameSize = 66;  // 65 characters and the end mark

  PrintEngine(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell, Browser& browser,
              PrinterDevice& printer);

  PrintJob job;
  PrinterOutput output;  // printerErrorCode, printerNotReady
  bool formFeedsOff = false;

  // The whole job, from the start codes to the End code. True when it ended
  // on a file that could not be opened or read: the main loop then redraws
  // everything and reads the directory again. A job that was delivered
  // leaves where it went on the strip, for holdJobDestination.
  bool runPrintJob(bool rangeJob);
  // Keeps the destination of the last job on the strip until the next key
  // or click, which is left for whoever reads input next, then puts the
  // menu bar back. Nothing when the job left no destination there.
  void holdJobDestination();

  // The Print pull-down (menu number 2): chosen when the user asked to print.
  MenuEnd showPrintMenu();
  // The P command of the file list: the Print pull-down, then the job when
  // the user chose it.
  Outcome printCommand();

  // Asks for the first and last page of a range job. False on Esc.
  bool askPageRange();

  // The page count of every print mode for the name under the bar (file
  // list) or the name the Print menu read when it opened.
  void previewPageCounts(PreviewVariant variant);

  // The name being printed (a copy of currentName, or what was typed).
  const uint8_t* printName() const { return name_.data(); }

 private:
  enum class FileEnd : uint8_t {
    done,         // the file ended (or T at the Esc prompt); the job goes on
    endJob,       // the job ends here (last page of a range)
    aborted,      // Esc Esc: the job ends here
    gaveUp,       // N or Esc at the fault prompt
    restart,      // Y at the fault prompt: print the same file again
    openFailed,   // reported; the main loop redraws
    readFailed,   // not reported; the main loop redraws
  };
  enum class AbortAnswer : uint8_t { continuePrinting, thisFile, allFiles };

  class StripDisplay : public PageDisplay {
   public:
    StripDisplay(Screen& screen, const SettingsBlock& settings) : screen_(screen), settings_(settings) {}
    void showPage(uint16_t pageNumber) override;

   private:
    Screen& screen_;
    const SettingsBlock& settings_;
  };
  class PreviewDisplay : public PageDisplay {
   public:
    static constexpr uint64_t mostShown = 99999;  // five digits; a + beside them says more

    PreviewDisplay(Screen& screen, int row, uint8_t attr) : screen_(screen), row_(row), attr_(attr) {}
    // Told every page number in turn, so that it counts on past the
    // 16 bits of pageNumber.
    void showPage(uint16_t pageNumber) override;

   private:
    Screen& screen_;
    int row_;
    uint8_t attr_;
    PageTally tally_;
  };

  // Job steps.
  class JobHooks;
  FileEnd printFile();
  FileEnd printFileAgainAfterFaults();
  bool confirmFileName();
  AbortAnswer askAbortPrinting();
  // Reads the open file through once from its start and seeks back there.
  bool wholeFileIsUtf8(uint16_t handle, uint64_t size);
  void endJob(bool sendEnd, bool aborted);
  void drawProgressStrip();
  void redrawTopOfScreen();
  void fileNotFoundNotice();
  void takeNameFromList();
  std::string nameString() const;

  // The printer and the keyboard together.
  enum class DrainEnd : uint8_t { written, failed, keyWaiting, timeUp };
  // Writes what the printer holds, waiting for it and the keyboard
  // together; returns when all is written, the job failed, a key waits, or
  // `limitMs` (real time; -1 none but the printer's stall time) has passed.
  DrainEnd drainPrinter(int limitMs);
  // Before the End code and at the end of the job: what is buffered goes
  // out, the keyboard heard meanwhile (Esc asks whether to give up). After
  // an abort only for a moment. False when the bytes were given up.
  bool handOverPrinterBytes(bool afterAbort);
  // The printer's failure as the fault state of the "Parallel" method.
  void notePrinterFailure();
  // Ends the printer's job (the command gets a short grace). False when it
  // failed.
  bool closePrinter(bool giveUp);
  // On the progress strip: where the job went; false when it has no words
  // for it (standard output).
  bool showJobDestination();
  // The printer's failure in words, from `row`, `col` in `rows` rows of
  // `width` columns, cut where they do not fit. False when it has none.
  bool showFailureCause(int row, int col, int width, int rows);

  // Printer fault dialogues.
  bool askPrintErrorContinue();
  void showPrinterNotReady();
  // Asks for a page number (at most three digits) on a row of the open
  // page window.
  struct PageAnswer {
    enum Kind : uint8_t { escaped, empty, invalid, number } kind;
    uint16_t value;
  };
  PageAnswer askPageNumber(int row, const char* prompt);

  // Print menu parts.
  void drawPrintMenuLabels();
  void drawModeCells(int barRow);
  void drawSkipsIndicator();
  void sendLoneFormFeed();
  void onPrintMenuKey(KeyCode key, int barItem);
  const char* headerState() const;
  const char* boxName() const;

  // Preview.
  // Counts the pages of the name in the current mode; true when stopped by Esc.
  bool countPages(int mode, uint8_t attr);

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  Browser& browser_;
  PrinterDevice& printer_;

  PageLayout layout_;
  FileRun fileRun_;
  StripDisplay strip_;
  PrintJob countJob_;
  PageLayout counter_;
  std::array<uint8_t, nameSize> name_{};
  std::array<uint8_t, chunkSize> transferBuffer_{};
  bool stripDrawn_ = false;
  bool destinationShown_ = false;  // on the strip until holdJobDestination
};

}  // namespace kf

#pragma once
// One file of a print job, the same for the screen job and the command
// line: the counters a file starts with, the header box, the bytes of the
// file through the page layout in chunks, and the form-feed code at its
// end. What the two do differently is asked of a FileRunHooks: the
// progress, the printer-fault question and the Esc check.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/console.h"
#include "hostfs/dos.h"
#include "printer/printer_device.h"
#include "printcore/page_layout.h"
#include "printcore/print_job_state.h"
#include "printcore/printer_output.h"
#include "codepage/text_encoding.h"
#include "settings/settings_block.h"

namespace kf {

// The bytes of the file being printed.
class PrintSource {
 public:
  virtual ~PrintSource() = default;
  // How many bytes it holds now (nullopt: unknown; read to its end). Only
  // those are printed: a file that grows while it is printed (the printer
  // file itself, say) would otherwise never end.
  virtual std::optional<uint64_t> size() = 0;
  // Bytes read, 0 at the end, nullopt on a failure.
  virtual std::optional<size_t> read(uint8_t* buffer, size_t count) = 0;
  // Reads the whole file through `buffer` (`size` bytes) to tell whether it
  // is UTF-8 (see Utf8Check::whole), and leaves it at its start again;
  // nullopt when it cannot be read twice (a pipe), and the text is then
  // judged as it comes.
  virtual std::optional<bool> wholeIsUtf8(uint8_t* buffer, size_t size) { return std::nullopt; }
};

// What the file's header box shows.
struct HeaderFacts {
  const uint8_t* name;  // zero-terminated, code page 437
  LocalTime printedAt;
  DosDateTime fileTime;
};

enum class EscAnswer : uint8_t { goOn, endFile, endJob };

// A caller's hooks derive from this class and are final, so that the
// looks after every byte of the screen job cost no call.
class FileRunHooks {
 public:
  virtual ~FileRunHooks() = default;
  // How many bytes go through the rules between two looks (progress,
  // fault, Esc): the screen job looks after every byte.
  virtual size_t bytesPerLook() const = 0;
  // After each step, before the fault is looked at.
  virtual void progress() {}
  // The printer failed: true to print the file again from its start (the
  // printer is ready again), false to give up.
  virtual bool retryAfterFault() = 0;
  // Whether the user stops the file or the job.
  virtual EscAnswer escapeCheck() { return EscAnswer::goOn; }
};

enum class FileRunEnd : uint8_t {
  done,        // the file ended (or the user ended it); the job goes on
  endJob,      // the job ends here (the last page of a range)
  aborted,     // the user ended the job
  gaveUp,      // the printer failed and the hooks gave up
  restart,     // the printer failed and the file is to be printed again
  readFailed,  // the file could not be read
};

class FileRun {
 public:
  static constexpr size_t chunkSize = 22800;

  FileRun(PrintJob& job, const SettingsBlock& settings, PrinterOutput& output, PrinterDevice& printer,
          PageLayout& layout);

  template <std::derived_from<FileRunHooks> Hooks>
  FileRunEnd run(PrintSource& source, const HeaderFacts& header, Hooks& hooks);

 private:
  // The counters a file starts with, and its header box.
  void begin(const HeaderFacts& header);
  // Before the first byte: the kind of text, the first line number.
  void beforeFirstByte();
  // The kind of text of a page-rendering printer: decided for the whole
  // file before it is printed, or, for a source read once, as it comes
  // (UTF-8 from its first multi-byte sequence, code page 437 again from the
  // chunk that breaks the rules).
  void decideText(PrintSource& source);
  void judgeChunk(size_t count);
  // The end of a file that ended or that the user ended: its form-feed code.
  FileRunEnd endFile();
  FileRunEnd abortJob();

  PrintJob& job_;
  const SettingsBlock& settings_;
  PrinterOutput& output_;
  PrinterDevice& printer_;
  PageLayout& layout_;
  std::unique_ptr<uint8_t[]> buffer_;
  bool judgedAsItComes_ = false;
  Utf8Check textSoFar_;
  bool markedUtf8_ = false;
};

template <std::derived_from<FileRunHooks> Hooks>
FileRunEnd FileRun::run(PrintSource& source, const HeaderFacts& header, Hooks& hooks) {
  begin(header);
  const size_t step = std::max<size_t>(hooks.bytesPerLook(), 1);
  const std::optional<uint64_t> size = source.size();
  uint64_t left = size ? *size : UINT64_MAX;
  decideText(source);
  bool firstByte = true;
  while (left > 0) {
    const std::optional<size_t> got = source.read(buffer_.get(), static_cast<size_t>(std::min<uint64_t>(chunkSize, left)));
    if (!got) return FileRunEnd::readFailed;
    if (*got == 0) break;
    left -= *got;
    if (judgedAsItComes_) judgeChunk(*got);
    if (firstByte) {
      beforeFirstByte();
      firstByte = false;
    }
    for (size_t at = 0; at < *got;) {
      const size_t want = std::min(step, *got - at);
      const size_t taken = layout_.handleBytes(buffer_.get() + at, want);
      at += taken;
      if (taken < want || job_.stopAfterPage) return FileRunEnd::endJob;
      hooks.progress();
      if (output_.printerErrorCode != printerError::none)
        return hooks.retryAfterFault() ? FileRunEnd::restart : FileRunEnd::gaveUp;
      switch (hooks.escapeCheck()) {
        case EscAnswer::goOn:
          break;
        case EscAnswer::endFile:
          return endFile();
        case EscAnswer::endJob:
          return abortJob();
      }
    }
  }
  return endFile();
}

}  // namespace kf

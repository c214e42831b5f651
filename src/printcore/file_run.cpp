#include "printcore/file_run.h"

#include <algorithm>

#include "print/render/text_encoding.h"
#include "printcore/header_box.h"

namespace kf {

FileRun::FileRun(PrintJob& job, const SettingsBlock& settings, PrinterOutput& output, PrinterDevice& printer,
                 PageLayout& layout)
    : job_(job), settings_(settings), output_(output), printer_(printer), layout_(layout),
      buffer_(new uint8_t[chunkSize]) {}

void FileRun::sendHeader(const HeaderFacts& header) {
  job_.pageLineCount = 0;
  if (settings_.headerOff == 1) return;
  const auto box = buildHeaderBox(header.name, header.printedAt, header.fileTime,
                                  settings_.userBoxSet == 1 ? settings_.boxChars : nullptr);
  output_.sendUnskipped(box.data(), box.size());
  job_.pageLineCount = 5;  // the sixth header line is counted at the first page break
}

FileRunEnd FileRun::endFile() {
  printer_.markText(false);
  if (!(settings_.pmode == 0 && job_.lastFileByte == printByte::formFeed)) output_.sendFormFeedCode();
  return FileRunEnd::done;
}

FileRunEnd FileRun::run(PrintSource& source, const HeaderFacts& header, FileRunHooks& hooks) {
  job_.columnCount = 0;
  job_.lineNumber = 1;
  job_.lastFileByte = 0;  // an empty file gets its form-feed code
  job_.pageNumber = 1;
  layout_.beginFile();
  sendHeader(header);

  const size_t step = std::max<size_t>(hooks.bytesPerLook(), 1);
  const std::optional<uint64_t> size = source.size();
  uint64_t left = size ? *size : UINT64_MAX;
  bool firstByte = true;
  while (left > 0) {
    const std::optional<size_t> got = source.read(buffer_.get(), static_cast<size_t>(std::min<uint64_t>(chunkSize, left)));
    if (!got) return FileRunEnd::readFailed;
    if (*got == 0) break;
    left -= *got;
    if (firstByte) {
      if (printer_.rendersPages()) printer_.markText(looksLikeUtf8(buffer_.get(), *got));
      layout_.beforeFirstByte();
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
          printer_.markText(false);
          output_.sendFormFeedCode();
          return FileRunEnd::aborted;
      }
    }
  }
  return endFile();
}

}  // namespace kf

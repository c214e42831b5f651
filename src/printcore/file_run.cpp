#include "printcore/file_run.h"

#include "codepage/text_encoding.h"
#include "printcore/header_box.h"

namespace kf {

FileRun::FileRun(PrintJob& job, const SettingsBlock& settings, PrinterOutput& output, PrinterDevice& printer,
                 PageLayout& layout)
    : job_(job), settings_(settings), output_(output), printer_(printer), layout_(layout),
      buffer_(new uint8_t[chunkSize]) {}

void FileRun::begin(const HeaderFacts& header) {
  job_.columnCount = 0;
  job_.lineNumber = 1;
  job_.lastFileByte = 0;  // an empty file gets its form-feed code
  job_.pageNumber = 1;
  layout_.beginFile();
  // In print mode 0 no page breaks go with the file: a rendered job's
  // sheets end where the layout counts its pages (PageLayout::breakPage).
  printer_.markCountedPages(settings_.pmode == 0);
  job_.pageLineCount = 0;
  if (settings_.headerOff == 1) return;
  const auto box = buildHeaderBox(header.name, header.printedAt, header.fileTime,
                                  settings_.userBoxSet == 1 ? settings_.boxChars : nullptr);
  output_.sendUnskipped(box.data(), box.size());
  job_.pageLineCount = 5;  // the sixth header line is counted at the first page break
}

void FileRun::decideText(PrintSource& source) {
  judgedAsItComes_ = false;
  markedUtf8_ = false;
  if (!printer_.rendersPages()) return;
  const std::optional<bool> whole = source.wholeIsUtf8(buffer_.get(), chunkSize);
  if (whole) {
    markedUtf8_ = *whole;
    return;
  }
  judgedAsItComes_ = true;
  textSoFar_ = Utf8Check();
}

void FileRun::judgeChunk(size_t count) {
  textSoFar_.feed(buffer_.get(), count);
  const bool utf8 = textSoFar_.soFar();
  if (utf8 != markedUtf8_) printer_.markText(markedUtf8_ = utf8);
}

void FileRun::beforeFirstByte() {
  if (printer_.rendersPages() && !judgedAsItComes_) printer_.markText(markedUtf8_);
  layout_.beforeFirstByte();
}

FileRunEnd FileRun::endFile() {
  printer_.markText(false);
  if (!(settings_.pmode == 0 && job_.lastFileByte == printByte::formFeed)) output_.sendFormFeedCode();
  return FileRunEnd::done;
}

FileRunEnd FileRun::abortJob() {
  printer_.markText(false);
  output_.sendFormFeedCode();
  return FileRunEnd::aborted;
}

}  // namespace kf

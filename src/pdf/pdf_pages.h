#pragma once
// Printed sheets as the pages of one PDF document, written out page by page
// as each is finished. Characters are drawn in a monospaced font that covers
// code page 437 (DejaVu Sans Mono), as text that a reader can search and
// copy; the box-drawing characters of that font fill their cells, so frames
// join into unbroken lines.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "pdf/paper.h"
#include "pdf/printed_page.h"

namespace kf {

class PdfPages : public PageSink {
 public:
  // Every piece of the document goes to `write`, which reports whether it
  // was taken; once it fails, nothing more is written.
  using Writer = std::function<bool(const uint8_t* bytes, size_t count)>;

  PdfPages(const Paper& paper, Writer write);
  ~PdfPages() override;
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  void page(const PrintedPage& page) override;
  // Ends the document. False when any part of it could not be written.
  bool finish();

  bool failed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kf

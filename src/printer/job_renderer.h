#pragma once
// A destination that does not take the printer's own language (a PDF
// printer, a file of PDF pages) gets the job through a renderer: the device
// hands it the job's bytes exactly as a character printer would receive
// them, and the renderer writes what the destination takes through `Sink`.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "printer/printer_target.h"

namespace kf {

class JobRenderer {
 public:
  // Writes rendered output to the destination; false when it failed.
  using Sink = std::function<bool(const uint8_t* bytes, size_t count)>;

  virtual ~JobRenderer() = default;
  virtual void take(const uint8_t* bytes, size_t count) = 0;
  // Whether the printable bytes that follow are UTF-8 text (a file's own
  // text) or the printer's code page (headers, frames, line numbers).
  virtual void textIsUtf8(bool utf8) = 0;
  // Whether the sender breaks no pages itself (the file as it is) and says
  // instead where it counted each page's end (pageEnd): the pages then end
  // there, however many rows their lines take on paper.
  virtual void countedPages(bool) {}
  // The sender counted the end of a page after the bytes taken so far.
  virtual void pageEnd() {}
  // Ends the document. False when any of it could not be written.
  virtual bool finish() = 0;
  // False once the destination refused output.
  virtual bool healthy() const = 0;
  // Why the renderer cannot make this job (a setting it cannot use); empty
  // when it can.
  virtual std::string refusal() const = 0;
};

// Makes the renderer of one connection to `target`.
using JobRendererFactory = std::function<std::unique_ptr<JobRenderer>(JobRenderer::Sink, const PrinterTarget& target)>;

}  // namespace kf

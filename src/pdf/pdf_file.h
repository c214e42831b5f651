#pragma once
// A PDF file written front to back as its objects are made: each object
// goes out as soon as it is complete, and only the offsets the closing
// cross-reference table needs are kept. Streams are compressed with zlib.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <zlib.h>

#include "pdf/object_offsets.h"

namespace kf {

// Numbers as PDF writes them: at most `decimals` places, no trailing zeros.
void appendNumber(std::string& out, double value, int decimals = 3);
void appendNumber(std::string& out, uint64_t value);

class PdfFile {
 public:
  // Takes each piece of the file and reports whether it was written.
  using Writer = std::function<bool(const uint8_t* bytes, size_t count)>;

  explicit PdfFile(Writer write);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // A number for an object that may be written later.
  uint32_t allocate() { return next_++; }

  // An object whose body is `body` (a dictionary, an array, ...).
  void object(uint32_t number, std::string_view body);
  // A stream object: `dictionary` holds the entries other than its length
  // and filter; `data` is compressed unless `compress` is false.
  void stream(uint32_t number, std::string_view dictionary, std::string_view data, bool compress = true);

  // The cross-reference table and trailer; false when any part of the file
  // could not be written.
  bool finish(uint32_t catalog, uint32_t info);
  bool failed() const { return failed_; }

 private:
  void put(std::string_view text);
  void flush();
  void beginObject(uint32_t number);

  Writer write_;
  bool failed_ = false;
  std::string buffer_;
  uint64_t written_ = 0;  // bytes before the buffer's first
  uint32_t next_ = 1;
  ObjectOffsets offsets_;
  z_stream zlib_{};
  bool zlibReady_ = false;
  std::string compressed_;
  std::string text_;  // scratch for numbers
};

}  // namespace kf

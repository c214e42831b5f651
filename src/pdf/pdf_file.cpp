/*
 * Builds a PDF file as one forward run of bytes, handed to a writer in large pieces. Text gathers
 * in buffer_, and written_ plus the buffer's size is the current position in the file, which
 * beginObject records and finish turns into the cross-reference table. After a failed write
 * nothing more is handed over, but the counting goes on, so a caller can learn of the failure from
 * finish alone. That call comes last, once all objects are written.
 */
#include "pdf/pdf_file.h"

#include <charconv>
#include <cmath>

namespace kf {

namespace {
// The buffer is written out at this size, and a stream body at least this long bypasses it.
constexpr size_t flushAt = 1 << 16;
}

void appendNumber(std::string& out, double value, int decimals) {
  // PDF has no notation for infinities or NaN.
  if (!std::isfinite(value)) value = 0;
  char digits[64];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out.push_back('0');
    return;
  }
  char* last = end;
  // Zeros are cut only behind a point, or 100 written with no decimals would shrink to 1. 12.500
  // becomes 12.5, and 3.000 becomes 3.
  if (std::string_view(digits, end - digits).find('.') != std::string_view::npos) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  std::string_view text(digits, last - digits);
  // A tiny negative value such as -0.0004 at three places is trimmed to "-0".
  if (text == "-0") text = "0";
  out.append(text);
}

void appendNumber(std::string& out, uint64_t value) {
  // The largest 64-bit value has 20 digits, so the conversion always fits.
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

PdfFile::PdfFile(Writer write) : write_(std::move(write)) {
  buffer_.reserve(flushAt + 4096);
  // The second line's bytes above 127 tell transfer programs the file is binary.
  put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  // The fastest level: page content is repetitive text that compresses
  // well at any level, and the time of a long job is mostly compression.
  zlibReady_ = deflateInit(&zlib_, Z_BEST_SPEED) == Z_OK;
}

PdfFile::~PdfFile() {
  if (zlibReady_) deflateEnd(&zlib_);
}

void PdfFile::put(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= flushAt) flush();
}

void PdfFile::flush() {
  if (buffer_.empty()) return;
  if (!failed_ && !write_(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size())) failed_ = true;
  written_ += buffer_.size();
  buffer_.clear();
}

void PdfFile::beginObject(uint32_t number) {
  // Taken before the header is put, because a cross-reference entry points at the object's number.
  offsets_.record(number, written_ + buffer_.size());
  text_.clear();
  appendNumber(text_, uint64_t{number});
  text_.append(" 0 obj\n");
  put(text_);
}

void PdfFile::object(uint32_t number, std::string_view body) {
  beginObject(number);
  put(body);
  put("\nendobj\n");
}

void PdfFile::stream(uint32_t number, std::string_view dictionary, std::string_view data, bool compress) {
  std::string_view body = data;
  compress = compress && zlibReady_;
  if (compress) {
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream.
    compressed_.resize(deflateBound(&zlib_, data.size()));
    zlib_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zlib_.avail_in = static_cast<uInt>(data.size());
    zlib_.next_out = reinterpret_cast<Bytef*>(compressed_.data());
    zlib_.avail_out = static_cast<uInt>(compressed_.size());
    const int result = deflate(&zlib_, Z_FINISH);
    const size_t size = compressed_.size() - zlib_.avail_out;
    // Resetting keeps zlib's memory for the next stream and clears this one's state, even after a
    // failure.
    deflateReset(&zlib_);
    if (result == Z_STREAM_END) {
      body = std::string_view(compressed_.data(), size);
    } else {
      // `body` still refers to the plain data, which then goes out without a filter.
      compress = false;
    }
  }
  beginObject(number);
  text_.assign("<<");
  text_.append(dictionary);
  text_.append(compress ? " /Filter /FlateDecode /Length " : " /Length ");
  appendNumber(text_, uint64_t{body.size()});
  text_.append(" >>\nstream\n");
  put(text_);
  // A long body is written without being copied. The buffer has to go out first, or the stream's
  // header would land behind its data.
  if (body.size() >= flushAt) {
    flush();
    if (!failed_ && !write_(reinterpret_cast<const uint8_t*>(body.data()), body.size())) failed_ = true;
    written_ += body.size();
  } else {
    put(body);
  }
  put("\nendstream\nendobj\n");
}

bool PdfFile::finish(uint32_t catalog, uint32_t info) {
  const uint64_t tableAt = written_ + buffer_.size();
  const uint32_t last = next_ - 1;
  text_.assign("xref\n0 ");
  // One more than the last number, because the table starts with entry 0, the head of the free
  // list.
  appendNumber(text_, uint64_t{last} + 1);
  text_.append("\n0000000000 65535 f \n");
  put(text_);
  offsets_.forEach(last, [&](uint32_t, uint64_t offset) {
    // Every entry is exactly 20 bytes; a number never written is a free one.
    char entry[] = "0000000000 00000 n \n";
    // No real object begins at 0, where the file's header stands, so 0 can mean never written.
    if (offset == 0) {
      std::string_view("0000000000 65535 f \n").copy(entry, 20);
    } else {
      // Digits are filled in from the right over the zeros: 1234 gives 0000001234.
      for (int i = 9; i >= 0 && offset; --i, offset /= 10) entry[i] = static_cast<char>('0' + offset % 10);
    }
    put(std::string_view(entry, 20));
  });
  text_.assign("trailer\n<< /Size ");
  appendNumber(text_, uint64_t{last} + 1);
  text_.append(" /Root ");
  appendNumber(text_, uint64_t{catalog});
  text_.append(" 0 R /Info ");
  appendNumber(text_, uint64_t{info});
  text_.append(" 0 R >>\nstartxref\n");
  appendNumber(text_, tableAt);
  text_.append("\n%%EOF\n");
  put(text_);
  flush();
  return !failed_;
}

}  // namespace kf

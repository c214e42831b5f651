#pragma once
// Where the page layout's bytes go. Each sink takes a run of plain bytes,
// one control byte and the seven bytes of a line number; a sink that
// `placesScan` takes plain runs as the scan finds them (at scanTarget()),
// and is then told only how long the run was (placed):
// - RoomSink: the block path. Bytes are written into room reserved in the
//   printer's buffer, committed (with the fault state of a good byte) only
//   before a page break and at the end of a block, so a line costs a few
//   stores and one check for room.
// - ByteSink: byte by byte through the printer output, so that the fault
//   state is that of the last byte (the screen job's byte at a time, and
//   every byte once the printer has failed).
// - DiscardSink: nothing (pages before the start page).
// - CountingSink: nothing, and the same sink on every page (the page
//   count), so a plain run need not stop at a page break.
// A sink that `goesOverPages` is not changed by a page break, and the job
// never ends at one.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "printcore/byte_rules.h"
#include "printcore/printer_output.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kf {

// CR, the number in five columns, a space: held in the low bytes of a word.
constexpr size_t lineNumberLength = 7;

// The printer has failed: byte by byte, the digits by the character
// output, which reports nothing.
void sendLineNumberByBytes(PrinterOutput& output, uint64_t text);

struct DiscardSink {
  static constexpr bool keeps = false, placesScan = false, goesOverPages = false;
  uint8_t* scanTarget() { return nullptr; }
  void placed(size_t) {}
  bool ensure(size_t) { return true; }
  void plain(const uint8_t*, size_t, size_t) {}
  void control(uint8_t) {}
  void lineNumber(uint64_t) {}
  void release() {}
};

struct CountingSink : DiscardSink {
  static constexpr bool goesOverPages = true;
};

struct ByteSink {
  static constexpr bool keeps = true, placesScan = false, goesOverPages = false;
  uint8_t* scanTarget() { return nullptr; }
  void placed(size_t) {}
  PrinterOutput& output;

  bool ensure(size_t) { return true; }
  void plain(const uint8_t* bytes, size_t count, size_t) {
    for (size_t i = 0; i < count; ++i) output.sendPrinterByte(bytes[i]);
  }
  void control(uint8_t byte) { output.sendPrinterByte(byte); }
  void lineNumber(uint64_t text) {
    if (uint8_t* to = output.device().reserve(sizeof text)) {
      // Every byte is written: the fault state is that of a good byte.
      std::memcpy(to, &text, sizeof text);  // the eighth byte is not committed
      output.device().commit(lineNumberLength);
      output.printerErrorCode = printerError::none;
      output.printerNotReady = false;
      return;
    }
    sendLineNumberByBytes(output, text);
  }
  void release() {}
};

class RoomSink {
 public:
  static constexpr bool keeps = true, placesScan = true, goesOverPages = false;
  // Reserved at a time: the check for room comes once a line, the call
  // that reserves it once in many lines.
  static constexpr size_t reservation = 4096;

  explicit RoomSink(PrinterOutput& output) : output_(output) {}
  RoomSink(const RoomSink&) = delete;
  RoomSink& operator=(const RoomSink&) = delete;
  ~RoomSink() { release(); }

  // Room for `count` more bytes (at most `reservation`). False when the
  // printer has failed: the caller goes on byte by byte.
  [[gnu::always_inline]] bool ensure(size_t count) {
    if (static_cast<size_t>(end_ - at_) >= count) return true;
    release();
    uint8_t* room = output_.device().reserve(reservation);
    if (!room) return false;
    begin_ = at_ = room;
    end_ = room + reservation;
    return true;
  }
  // `readable`: how many bytes from `bytes` may be read (at least count).
  [[gnu::always_inline]] void plain(const uint8_t* bytes, size_t count, size_t readable) {
#if defined(__SSE2__)
    constexpr size_t block = 16;
    const size_t blocks = (count + block - 1) / block * block;
    if (readable >= blocks) {
      // Whole blocks, not a call: the few bytes beyond the run are read
      // from the same buffer and written into the reserved room only.
      for (size_t i = 0; i < blocks; i += block)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at_ + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    } else {
      std::memcpy(at_, bytes, count);
    }
#else
    (void)readable;
    std::memcpy(at_, bytes, count);
#endif
    at_ += count;
  }
  // Where the scan writes a run; it may write up to 96 bytes (see
  // scanPlainRun), of which `placed` keeps the run.
  uint8_t* scanTarget() { return at_; }
  void placed(size_t count) { at_ += count; }
  void control(uint8_t byte) { *at_++ = byte; }
  void lineNumber(uint64_t text) {
    std::memcpy(at_, &text, sizeof text);  // the eighth byte is overwritten or not committed
    at_ += lineNumberLength;
  }
  // Commits what was written and gives the rest of the room back: before
  // anything else writes to the printer (a page break's form feed code).
  void release() {
    if (at_ != begin_) {
      output_.device().commit(static_cast<size_t>(at_ - begin_));
      output_.printerErrorCode = printerError::none;
      output_.printerNotReady = false;
    }
    begin_ = at_ = end_ = nullptr;
  }

 private:
  PrinterOutput& output_;
  uint8_t* begin_ = nullptr;
  uint8_t* at_ = nullptr;
  uint8_t* end_ = nullptr;
};

}  // namespace kf

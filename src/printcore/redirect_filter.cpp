/*
 * Splits each chunk into runs of plain bytes, copied whole, and control bytes, judged one by one.
 * The blank-line run and a pending line feed drop carry over from one chunk to the next.
 */
#include "printcore/redirect_filter.h"

#include <cstring>

#include "printcore/box_translation.h"
#include "printcore/byte_rules.h"

namespace kf {

void RedirectFilter::begin() {
  translation_ = boxTranslationTable(settings_.boxChars);
  dropLineFeed_ = false;
}

bool RedirectFilter::keepsControl(uint8_t byte, uint8_t mode, bool filterOn) {
  if (mode == 0) return true;
  if (limitsBlankLines(mode)) {
    if (byte == printByte::formFeed) return false;
    if (byte == printByte::carriageReturn) {
      // Held at 255: a wrap to 0 would let blank lines through again.
      if (job_.blankLineRun < 255) ++job_.blankLineRun;
      if (job_.blankLineRun > blankLineLimit(mode)) {
        dropLineFeed_ = true;
        return false;
      }
    } else if (byte != printByte::lineFeed) {
      // A line feed leaves the run alone, since it normally follows the carriage return already
      // counted.
      job_.blankLineRun = 0;
    }
  }
  return !(filterOn && isFilteredControl(byte));
}

size_t RedirectFilter::filter(const uint8_t* in, size_t count, uint8_t* out) {
  const uint8_t mode = settings_.pmode;
  const bool filterOn = settings_.filterOn == 1;
  // Translated into `out` first; what is kept then moves down within it.
  const uint8_t* bytes = in;
  if (settings_.userBoxSet == 1) {
    for (size_t i = 0; i < count; ++i) out[i] = translation_[in[i]];
    bytes = out;
  }
  size_t kept = 0, i = 0;
  while (i < count) {
    if (dropLineFeed_) {
      // Spent on the next byte whatever it is, so a later line feed stays.
      dropLineFeed_ = false;
      if (bytes[i] == printByte::lineFeed) {
        ++i;
        continue;
      }
    }
    const PlainRun run = scanPlainRun(bytes + i, count - i, count - i);
    if (run.length > 0) {
      if (limitsBlankLines(mode) && run.endsBlankRun) job_.blankLineRun = 0;
      // After translation both ranges lie in `out` and may overlap; kept never passes i, so no
      // unread byte is overwritten.
      std::memmove(out + kept, bytes + i, run.length);
      kept += run.length;
      i += run.length;
      continue;
    }
    const uint8_t control = bytes[i++];
    if (keepsControl(control, mode, filterOn)) out[kept++] = control;
  }
  return kept;
}

}  // namespace kf

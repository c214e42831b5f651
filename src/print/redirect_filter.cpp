/*
 * Translates and thins out the bytes of a redirect one chunk at a time. begin() must run before
 * the first filter() of a copy, because it loads the translation table and clears a line-feed drop
 * left pending by the copy before.
 */
#include "print/redirect_filter.h"

#include "print/box_translation.h"
#include "print/page_layout.h"

namespace kf {

void RedirectFilter::begin() {
  translation_ = boxTranslationTable(settings_.boxChars);
  dropLineFeed_ = false;
}

size_t RedirectFilter::filter(const uint8_t* in, size_t count, uint8_t* out) {
  const uint8_t mode = settings_.pmode;
  const bool translate = settings_.userBoxSet == 1;
  const bool filterOn = settings_.filterOn == 1;
  const uint8_t blankLimit = mode == 2 ? 2 : 1;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    uint8_t byte = translate ? translation_[in[i]] : in[i];
    if (dropLineFeed_) {
      dropLineFeed_ = false;
      if (byte == PageLayout::lineFeed) continue;
    }
    if (mode == 0) {
      out[kept++] = byte;
      continue;
    }
    if (mode >= 2) {
      if (byte == PageLayout::formFeed) continue;
      if (byte == PageLayout::carriageReturn) {
        if (job_.blankLineRun < 255) ++job_.blankLineRun;
        // After text, mode 2 keeps two CRs in a row and drops the third, so one blank line
        // survives; mode 3 drops the second, so none does. The count stops at 255, as wrapping to
        // 0 would let blank lines through again.
        if (job_.blankLineRun > blankLimit) {
          dropLineFeed_ = true;
          continue;
        }
      } else if (byte != PageLayout::lineFeed && byte != PageLayout::space) {
        job_.blankLineRun = 0;
      }
    }
    if (filterOn && PageLayout::isFilteredControl(byte)) continue;
    out[kept++] = byte;
  }
  return kept;
}

}  // namespace kf

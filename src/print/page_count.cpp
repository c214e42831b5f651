/*
 * Counts the pages a stream of bytes fills in four print modes at once. add() translates frame
 * characters if asked, then cuts the input into runs of plain bytes, of which addPlainRun needs
 * only the length, and single control bytes for addLineFeed and addSpecial. Columns, lines and
 * blank runs live per mode in state_ between calls, so the result does not depend on how the file
 * is split into chunks.
 */
#include "print/page_count.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "print/box_translation.h"

namespace kf {

namespace {
constexpr uint8_t tab = 9, lineFeed = 10, formFeed = 12, carriageReturn = 13, space = 32;
constexpr uint32_t lineColumns = 81;  // the 81st counted character ends the line
// The run is only compared with 1 and 2, so stopping at 255 changes no result and prevents a wrap.
constexpr uint32_t blankRunCap = 255;

// Plain in every mode: not a control byte, or TAB or CR (which count one
// column everywhere and are never filtered).
inline bool plainEverywhere(uint8_t b) { return b >= space || b == tab || b == carriageReturn; }
}  // namespace

PageCounter::PageCounter(const SettingsBlock& settings) {
  const uint16_t length = settings.pageLength, margin = settings.pageMarginLines;
  const uint32_t startLines = settings.headerOff != 1 ? 5 : 0;
  for (int m = 0; m < modes; ++m) {
    Mode& s = state_[static_cast<size_t>(m)];
    // Mode 0 fills the whole page length; the others leave out the margin.
    s.linesPerPage = m == 0 ? length : static_cast<uint16_t>(length - margin);
    s.pageLines = startLines;
  }
  filter_ = settings.filterOn == 1;
  translate_ = settings.userBoxSet == 1;
  if (translate_) translation_ = boxTranslationTable(settings.boxChars);
}

inline void PageCounter::endLine(Mode& m) {
  // The common case, without a division: at 60 lines per page, 58 becomes 59, and the next line
  // end goes to endLines to turn the page.
  if (m.pageLines + 1 < m.linesPerPage)
    ++m.pageLines;
  else
    endLines(m, 1);
}

void PageCounter::addLineFeed() {
  // The line feed in every mode: it ends the line, unless it passes the
  // blank-line limit of mode 2 or 3.
  for (int i = 0; i < modes; ++i) {
    Mode& m = state_[static_cast<size_t>(i)];
    m.column = 0;
    if (i >= 2) {
      if (m.blankRun < blankRunCap) ++m.blankRun;
      // After text, mode 2 counts two line feeds in a row and mode 3 one; the rest add no line,
      // though the column is already back at 0.
      if (m.blankRun > (i == 2 ? 2u : 1u)) continue;
    }
    endLine(m);
  }
}

void PageCounter::endLines(Mode& m, uint64_t lines) {
  if (lines == 0) return;
  if (m.pageLines >= m.linesPerPage) {
    // Only the header allowance can stand above a very short page.
    ++m.pages;
    m.pageLines = 0;
    --lines;
  }
  // Here each line end is a page of its own. This also keeps a length of 0 away from the division
  // below.
  if (m.linesPerPage <= 1) {
    m.pages += lines;
    return;
  }
  // 50 lines on the page and 25 more at 60 per page make 75: one page turned, 15 lines on the
  // next.
  const uint64_t total = m.pageLines + lines;
  m.pages += total / m.linesPerPage;
  m.pageLines = static_cast<uint32_t>(total % m.linesPerPage);
}

void PageCounter::addPlainRun(size_t length, bool endsBlankRun) {
  for (int i = 0; i < modes; ++i) {
    Mode& m = state_[static_cast<size_t>(i)];
    const uint64_t columns = m.column + static_cast<uint64_t>(length);
    if (columns < lineColumns) {
      m.column = static_cast<uint32_t>(columns);  // the line goes on: most runs
    } else {
      // From column 70 a run of 100 reaches 170, which is two full lines of 81 and column 8.
      m.column = static_cast<uint32_t>(columns % lineColumns);
      endLines(m, columns / lineColumns);
    }
  }
  if (endsBlankRun) state_[2].blankRun = state_[3].blankRun = 0;
}

void PageCounter::addSpecial(uint8_t byte) {
  for (int i = 0; i < modes; ++i) {
    Mode& m = state_[static_cast<size_t>(i)];
    // Comes before the filter, so in mode 0 a form feed turns the page even when filtering is on.
    if (i == 0 && byte == formFeed) {
      m.pageLines = 0;
      m.column = 0;
      ++m.pages;
      continue;
    }
    // A filtered byte takes no column and, skipped this early, does not end a run of blank lines
    // either.
    if (i >= 1 && filter_ && byte < space && byte != tab && byte != lineFeed && byte != carriageReturn) continue;
    if (i >= 2) {
      if (byte == lineFeed) {
        m.column = 0;
        if (m.blankRun < blankRunCap) ++m.blankRun;
        if (m.blankRun > (i == 2 ? 2u : 1u)) continue;
      } else if (byte != carriageReturn && byte != space) {
        m.blankRun = 0;
      }
    }
    if (byte == lineFeed || ++m.column >= lineColumns) {
      m.column = 0;
      endLines(m, 1);
    }
    // In mode 1 the form feed has already taken a column above, and the column is kept on the new
    // page. Modes 2 and 3 count it as an ordinary character.
    if (byte == formFeed && i == 1) {
      m.pageLines = 0;
      ++m.pages;
    }
  }
}

void PageCounter::add(const uint8_t* bytes, size_t count) {
  uint8_t translated[4096];
  while (count > 0) {
    const uint8_t* from = bytes;
    size_t length = count;
    if (translate_) {
      // The caller's bytes are const, so they are translated in pieces through the local buffer.
      length = count < sizeof translated ? count : sizeof translated;
      for (size_t i = 0; i < length; ++i) translated[i] = translation_[bytes[i]];
      from = translated;
    }
    bytes += length;
    count -= length;

    size_t i = 0;
    while (i < length) {
      // A run of bytes plain in every mode, found sixteen at a time.
      size_t run = i;
      bool endsBlankRun = false, stopped = false;
#if defined(__SSE2__)
      const __m128i limit = _mm_set1_epi8(31), tabs = _mm_set1_epi8(tab), returns = _mm_set1_epi8(carriageReturn),
                    spaces = _mm_set1_epi8(space);
      while (run + 16 <= length) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + run));
        // The unsigned minimum equals the byte just when it is 31 or less. A signed comparison
        // would take bytes from 128 up for control bytes.
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, limit), v);
        const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(v, tabs), _mm_cmpeq_epi8(v, returns));
        const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(kept, control)));
        const unsigned blank =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, spaces), _mm_cmpeq_epi8(v, returns))));
        // Masks the bytes before the first stop: a stop at position 3 gives binary 111. What
        // follows it belongs to a later run and must not affect endsBlankRun.
        const unsigned upTo = stop ? (1u << __builtin_ctz(stop)) - 1u : 0xFFFFu;
        if (~blank & upTo & 0xFFFFu) endsBlankRun = true;
        if (stop) {
          run += static_cast<size_t>(__builtin_ctz(stop));
          stopped = true;
          break;
        }
        run += 16;
      }
#endif
      // Takes the last bytes, fewer than 16, or all of them without SSE2. After a stop, from[run]
      // is already the control byte.
      while (!stopped && run < length && plainEverywhere(from[run])) {
        if (from[run] != space && from[run] != carriageReturn) endsBlankRun = true;
        ++run;
      }
      // Two control bytes in a row leave an empty run between them.
      if (run > i) addPlainRun(run - i, endsBlankRun);
      if (run < length) {
        const uint8_t special = from[run++];
        if (special == lineFeed)
          addLineFeed();
        else
          addSpecial(special);
      }
      i = run;
    }
  }
}

}  // namespace kf

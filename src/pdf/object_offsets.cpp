/*
 * Keeps the byte offsets of PDF objects in blocks of 4096 numbers. record fills a plain array and,
 * at the block's 4096th call, replaces it with packed differences; forEach reads either form in
 * order of number. A block counts calls, not distinct numbers, so a number must be recorded only
 * once.
 */
#include "pdf/object_offsets.h"

namespace kf {

namespace {

// Seven bits to a byte, lowest first, the high bit set while more follow: 300 becomes 0xAC 0x02.
void putVarint(std::vector<uint8_t>& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

uint64_t takeVarint(const uint8_t*& at) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t b = *at++;
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return value;
  }
}

// Differences either way, small ones in few bytes.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
// Undoes zigzag, which maps 0, -1, 1, -2 to 0, 1, 2, 3: for 3 this gives 1 ^ -1 = -2.
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

}  // namespace

void ObjectOffsets::record(uint32_t number, uint64_t offset) {
  const uint32_t index = number / blockSize;
  if (index >= blocks_.size()) blocks_.resize(index + 1);
  Block& block = blocks_[index];
  if (block.raw.empty()) block.raw.assign(blockSize, 0);
  block.raw[number % blockSize] = offset;
  if (++block.recorded < blockSize) return;
  uint64_t previous = 0;
  for (uint64_t o : block.raw) {
    // An offset below its neighbour's makes the unsigned difference wrap; the cast turns that into
    // a small negative number.
    putVarint(block.packed, zigzag(static_cast<int64_t>(o - previous)));
    previous = o;
  }
  block.packed.shrink_to_fit();
  std::vector<uint64_t>().swap(block.raw);
}

void ObjectOffsets::forEach(uint32_t last, const std::function<void(uint32_t, uint64_t)>& each) const {
  for (uint32_t index = 0; index * blockSize <= last; ++index) {
    const Block* block = index < blocks_.size() ? &blocks_[index] : nullptr;
    const uint8_t* at = block && !block->packed.empty() ? block->packed.data() : nullptr;
    uint64_t offset = 0;
    for (uint32_t i = 0; i < blockSize; ++i) {
      const uint32_t number = index * blockSize + i;
      if (at) {
        offset += static_cast<uint64_t>(unzigzag(takeVarint(at)));
      } else {
        offset = block && !block->raw.empty() ? block->raw[i] : 0;
      }
      // Skipped only after its difference has been decoded, since the next offset builds on it.
      if (number == 0) continue;
      if (number > last) return;
      each(number, offset);
    }
  }
}

}  // namespace kf

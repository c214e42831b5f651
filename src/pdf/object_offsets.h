#pragma once
// Where each object of a PDF file begins, for its cross-reference table.
// A long document has millions of objects, so the offsets are kept packed:
// a block of numbers whose objects have all been written is stored as the
// differences between neighbours, a few bytes each, since most objects are
// written in the order of their numbers.
#include <cstdint>
#include <functional>
#include <vector>

namespace kf {

class ObjectOffsets {
 public:
  void record(uint32_t number, uint64_t offset);
  // Calls `each` with every number from 1 to `last` and its offset (0 for
  // a number never recorded), in order.
  void forEach(uint32_t last, const std::function<void(uint32_t, uint64_t)>& each) const;

 private:
  static constexpr uint32_t blockSize = 4096;
  struct Block {
    std::vector<uint64_t> raw;     // while some of its objects are still to come
    std::vector<uint8_t> packed;   // once all have been written
    uint32_t recorded = 0;
  };
  std::vector<Block> blocks_;
};

}  // namespace kf

// The key decoder: the events of the bytes fed whole and fed in pieces (of
// sizes taken from the input) are the same, the undecided tail stays
// within its bound, and bytes fed with gaps in time decode without fault.
#include <vector>

#include "fuzz_support.h"
#include "terminal/input_decoder.h"

namespace {

using kf::InputDecoder;
using kf::InputEvent;

bool same(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.row == b.row && a.col == b.col && a.buttons == b.buttons;
}

std::vector<InputEvent> drain(InputDecoder& d, uint64_t now, std::vector<InputEvent>& out) {
  while (auto e = d.next(now)) out.push_back(*e);
  KF_FUZZ_CHECK(d.undecided() <= InputDecoder::maxUndecided, "undecided bytes stay bounded");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  const uint8_t pieceSeed = in.byte();
  const std::string bytes = in.rest();

  std::vector<InputEvent> whole;
  {
    InputDecoder d;
    d.feed(bytes, 0);
    drain(d, 0, whole);
    drain(d, 1000, whole);
    KF_FUZZ_CHECK(d.empty(), "everything is decided once its time is up");
  }
  std::vector<InputEvent> pieces;
  {
    InputDecoder d;
    unsigned seed = pieceSeed;
    for (size_t at = 0; at < bytes.size();) {
      seed = seed * 1103515245u + 12345u;
      const size_t n = std::min<size_t>(1 + (seed >> 16) % 17, bytes.size() - at);
      d.feed(std::string_view(bytes).substr(at, n), 0);
      at += n;
      drain(d, 0, pieces);
    }
    drain(d, 1000, pieces);
  }
  KF_FUZZ_CHECK(whole.size() == pieces.size(), "pieces give as many events as the whole");
  for (size_t i = 0; i < whole.size(); ++i) KF_FUZZ_CHECK(same(whole[i], pieces[i]), "pieces give the same events");

  // On the clock: one byte every few milliseconds, events taken as they come.
  {
    InputDecoder d;
    std::vector<InputEvent> timed;
    uint64_t now = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      now += static_cast<uint8_t>(pieceSeed + i) % 40;
      d.feed(std::string_view(bytes).substr(i, 1), now);
      if (auto deadline = d.deadline()) KF_FUZZ_CHECK(*deadline >= now, "a deadline is never in the past at a feed");
      drain(d, now, timed);
    }
    drain(d, now + 1000, timed);
    KF_FUZZ_CHECK(d.empty(), "everything is decided once its time is up");
  }
  return 0;
}

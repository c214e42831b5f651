// The byte rules of printing: single bytes (the screen job) and blocks (the
// command-line print) give the same printer bytes and the same counters, in
// every print mode, filter, box set, line numbering, header and page range.
#include "print_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  const kf::fuzz::LayoutChoice choice = kf::fuzz::LayoutChoice::from(in);
  const std::string text = in.rest();
  const kf::fuzz::LayoutOutcome single = kf::fuzz::runLayout(choice, text, false, false);
  const kf::fuzz::LayoutOutcome block = kf::fuzz::runLayout(choice, text, true, false);
  KF_FUZZ_CHECK(single.bytes == block.bytes, "blocks send the bytes single bytes send");
  KF_FUZZ_CHECK(kf::fuzz::sameCounters(single.job, block.job), "blocks leave the counters single bytes leave");
  return 0;
}

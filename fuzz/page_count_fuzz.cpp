// The page count: counting a text (blocks, nothing sent) reaches the page
// number that printing it reaches, whatever the text and the page geometry.
#include "print_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  kf::fuzz::LayoutChoice choice = kf::fuzz::LayoutChoice::from(in);
  choice.range = false;  // a count covers the whole file
  const std::string text = in.rest();
  const kf::fuzz::LayoutOutcome printed = kf::fuzz::runLayout(choice, text, false, false);
  const kf::fuzz::LayoutOutcome counted = kf::fuzz::runLayout(choice, text, true, true);
  KF_FUZZ_CHECK(counted.bytes.empty(), "counting sends nothing");
  KF_FUZZ_CHECK(counted.job.pageNumber == printed.job.pageNumber, "the count is the page number printing reaches");
  KF_FUZZ_CHECK(counted.job.pageNumber >= 1, "a file takes at least one page");
  return 0;
}

// A fatal assertion stops the test even when it fails inside a helper
// function: the failure, once reported, is thrown to the end of the test
// (gtest takes that exception as the failure already reported). Only on
// the test's own thread: the program's thread and its helpers never see it.
#include <gtest/gtest.h>

#include <thread>

namespace kf::test {
namespace {

class FatalFailureEndsTheTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (result.fatally_failed() && std::this_thread::get_id() == testThread_) throw ::testing::AssertionException(result);
  }

 private:
  const std::thread::id testThread_ = std::this_thread::get_id();
};

// Registered before main runs the tests, after gtest's own printer, so that
// the failure is printed before it is thrown.
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FatalFailureEndsTheTest);
  return true;
}();

}  // namespace
}  // namespace kf::test

#pragma once
// Readable names for the cases of parameterised tests, the same in every
// build, so that `ctest -R` and --gtest_filter can pick one case out.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kf::test {

// A phrase as a test name: its words run together, each one capitalised
// ("down off a column" -> "DownOffAColumn"); a hyphen becomes an underscore
// ("alt-X" -> "Alt_X") and any other character a name cannot hold is left out.
inline std::string testName(const std::string& phrase) {
  std::string name;
  bool wordStart = true;
  for (const char c : phrase) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name.push_back(wordStart ? static_cast<char>(std::toupper(u)) : c);
      wordStart = false;
    } else if (c == '-') {
      name.push_back('_');
    } else if (c == ' ') {
      wordStart = true;
    }
  }
  return name.empty() ? "Empty" : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P: each case is named by the
// phrase `describe` gives for its parameter.
template <class Describe>
auto namedBy(Describe describe) {
  return [describe](const auto& info) { return testName(describe(info.param)); };
}

}  // namespace kf::test

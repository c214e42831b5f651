#pragma once
// The shapes of the ESC sequences of the ESC/P printer language: how many
// parameter bytes follow the command byte, and which commands carry a block
// of data (graphics, downloaded characters) whose length the parameters give.
// A command not in the table takes no parameters.
#include <cstdint>

namespace kf {

struct EscapeShape {
  enum Kind : uint8_t {
    plain,     // ESC and the command byte alone
    fixed,     // a fixed number of parameter bytes
    counted,   // parameters, then a block of data whose length they give
    untilNul,  // a list of values ended by a zero byte (tab stops)
  };
  Kind kind = plain;
  uint8_t parameters = 0;
};

EscapeShape escapeShape(uint8_t command);

// The data bytes after the parameters of a counted command.
uint32_t countedDataLength(uint8_t command, const uint8_t* parameters);

}  // namespace kf

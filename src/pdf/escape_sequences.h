#pragma once
// The shapes of the ESC sequences of the ESC/P printer language: how many
// parameter bytes follow the command byte, and which commands carry a block
// of data (graphics, downloaded characters) whose length the parameters give.
// A command not in the table takes no parameters.
#include <cstdint>
#include <span>

namespace kf {

struct EscapeShape {
  enum Kind : uint8_t {
    plain,     // ESC and the command byte alone
    fixed,     // a fixed number of parameter bytes
    counted,   // parameters, then a block of data whose length they give
    untilNul,  // parameters, then a list of values ended by a zero byte (tab stops)
  };
  Kind kind = plain;
  uint8_t parameters = 0;
};

// One command the printer knows, as the table of all of them lists it.
struct EscapeCommand {
  uint8_t code;
  EscapeShape shape;
  const char* meaning;
};

// Every command the software printer knows, by its code.
std::span<const EscapeCommand> escapeCommands();

EscapeShape escapeShape(uint8_t command);

// The data bytes after the parameters of a counted command. For raster
// graphics sent run-length packed (ESC . 1) this is the length of the
// unpacked data, which the packed bytes describe as they come.
uint32_t countedDataLength(uint8_t command, const uint8_t* parameters);

// Whether a counted command's data comes run-length packed.
bool countedDataIsPacked(uint8_t command, const uint8_t* parameters);

}  // namespace kf

#pragma once
// The program the terminal console's end-to-end tests run in tmux: it opens
// the real console on its terminal, shows the whole code page and some
// attributes, and lists the events it receives, until F10.
//
// Screen: row 0 "probe pid=N mode=M utf8=U"; rows 2..9 the codes 0..255,
// 32 to a row; row 11 the letter A in the attributes of probeAttributes;
// rows 13..22 the last ten events as "NN key XXXX" or "NN mouse R,C bB"
// (NN counts from 01); the cursor at row 12, column 5; the mouse pointer
// where the last report put it. The key b rings the bell, h hides the
// cursor; both are listed like any other key.
#include <array>
#include <cstdint>
#include <string>

namespace kf::e2e {

constexpr std::array<uint8_t, 5> probeAttributes = {0x1E, 0x4F, 0x70, 0x01, 0x8F};

// How to run it: the test program with its filter.
std::string consoleProbeCommand(const std::string& testProgram);

}  // namespace kf::e2e

/*
 * Writes filler text of an exact size from a fixed word list and a fixed seed, about 1 MiB at a
 * time, so memory use does not grow with the file.
 */
#pragma once
// The text files the viewer benchmarks read.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Text like source and prose: lines of 0 to ~140 characters, some
// indented, some blank. The same bytes on every run.
inline void writeText(const fs::path& path, uint64_t bytes) {
  static const char* const words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "print",
                                      "page", "header", "line", "number", "mode", "filter", "text", "file",
                                      "system", "viewer", "buffer", "column"};
  uint64_t seed = 7;
  auto next = [&seed](unsigned range) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The high bits are used because the low bits of such a generator repeat in short cycles.
    return static_cast<unsigned>((seed >> 33) % range);
  };
  std::ofstream out(path, std::ios::binary);
  std::string block;
  uint64_t written = 0;
  while (written < bytes) {
    block.clear();
    while (block.size() < (1 << 20)) {
      const unsigned kind = next(100);
      if (kind >= 8) {
        if (next(10) < 3) block += "    ";
        // Kinds 0 to 7 left the line blank; 8 and 9 give a long line of 16 to 30 words, the rest 3
        // to 12.
        const unsigned count = kind < 10 ? 16 + next(15) : 3 + next(10);
        for (unsigned i = 0; i < count; ++i) {
          if (i) block += ' ';
          block += words[next(sizeof words / sizeof *words)];
        }
      }
      block += '\n';
    }
    // The last block is cut to fit, so the file may end inside a word with no newline.
    const uint64_t take = std::min<uint64_t>(block.size(), bytes - written);
    out.write(block.data(), static_cast<std::streamsize>(take));
    written += take;
  }
}

}  // namespace

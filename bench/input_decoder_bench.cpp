// The key decoder on pastes nobody types: runs of ESC bytes and random
// bytes, fed as the terminal reads them (4,096 bytes at a time) with the
// events taken after each read. The time per byte stays the same however
// long the paste is.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/input_decoder.h"

namespace {

std::string pasteOf(size_t size, bool escapes) {
  std::string bytes(size, '\x1b');
  if (!escapes) {
    uint32_t seed = 15;
    for (char& c : bytes) {
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(seed >> 24);
    }
  }
  return bytes;
}

void decode(benchmark::State& state, bool escapes) {
  const std::string paste = pasteOf(static_cast<size_t>(state.range(0)), escapes);
  for (auto _ : state) {
    kf::InputDecoder decoder;
    size_t events = 0;
    for (size_t at = 0; at < paste.size(); at += 4096) {
      decoder.feed(std::string_view(paste).substr(at, 4096), 0);
      while (decoder.next(0)) ++events;
    }
    while (decoder.next(1000)) ++events;
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void EscRun(benchmark::State& state) { decode(state, true); }
void RandomBytes(benchmark::State& state) { decode(state, false); }

}  // namespace

BENCHMARK(EscRun)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RandomBytes)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

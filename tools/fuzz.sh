#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for longer: all at once, niced,
# each for SECONDS (default 600), in build-asan/ (built with clang's
# libFuzzer by tools/build-sanitized.sh). New inputs go to
# build-asan/fuzz-corpus/NAME, failing ones to build-asan/fuzz-artifacts/;
# each target's log is build-asan/fuzz-logs/NAME.log, and a line per target
# says how many inputs it ran and whether it failed.
#   tools/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
tools/build-sanitized.sh >/dev/null
if ! grep -q '^KESTRAFON_FUZZ:BOOL=ON' build-asan/CMakeCache.txt; then
  echo "build-asan/ has no libFuzzer (clang and libclang-rt-dev are needed)" >&2
  exit 1
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
mkdir -p build-asan/fuzz-logs build-asan/fuzz-artifacts
pids=()
for name in "${names[@]}"; do
  mkdir -p "build-asan/fuzz-corpus/$name"
  nice -n 10 "build-asan/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-asan/fuzz-artifacts/$name-" "build-asan/fuzz-corpus/$name" \
    "fuzz/seeds/$name" "fuzz/regressions/$name" >"build-asan/fuzz-logs/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-asan/fuzz-logs/${names[$i]}.log")
  echo "${names[$i]}: ${runs:-?} inputs in ${seconds} s, $result"
done
exit $status

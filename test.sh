#!/usr/bin/env bash
# Builds Kestrafon and runs every test: the headless suite and the
# end-to-end tests in a real terminal (tmux), first in build/, then again in
# build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, with a
# short run of each fuzz target. Both passes run whatever the first one
# gives; the failures of both are listed at the end, and the exit status is
# non-zero when there was any. KESTRAFON_SANITIZE=0 skips the second pass;
# KESTRAFON_JOBS sets how many compilers and tests run at once (default: one
# per CPU).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${KESTRAFON_JOBS:-$(nproc)}"
groups=(tests)
[ "${KESTRAFON_SANITIZE:-1}" != 0 ] && groups+=(sanitizers)
"$here/tools/ensure-packages.sh" "${groups[@]}" || exit 1

failures=()
# One pass: build with $2, then run the tests of folder $1; what failed is
# added to `failures`, each line naming the pass.
pass() {
  local folder="$1" build="$2"
  if ! "$here/tools/$build"; then
    failures+=("$folder: the build failed")
    return
  fi
  local list="$here/$folder/Testing/Temporary/LastTestsFailed.log"
  rm -f "$list"
  if ! (cd "$here/$folder" && ctest --output-on-failure --parallel "$jobs" --timeout 300); then
    if [ -s "$list" ]; then
      while IFS= read -r line; do failures+=("$folder: ${line#*:}"); done <"$list"
    else
      failures+=("$folder: ctest failed")
    fi
  fi
}

pass build build.sh
[ "${KESTRAFON_SANITIZE:-1}" != 0 ] && pass build-asan build-sanitized.sh

echo
if [ ${#failures[@]} -eq 0 ]; then
  echo "All tests passed."
  exit 0
fi
echo "Failed (${#failures[@]}):"
printf '  %s\n' "${failures[@]}"
exit 1

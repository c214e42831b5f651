#!/usr/bin/env bash
# Builds Kestrafon and runs every test: the headless suite and the
# end-to-end tests in a real terminal (tmux), first in build/, then again in
# build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, with a
# short run of each fuzz target. KESTRAFON_SANITIZE=0 skips the second pass.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/ensure-packages.sh" cups cups-client cups-bsd cups-filters clang libclang-rt-dev mandoc groff-base
"$here/tools/build.sh"
(cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
if [ "${KESTRAFON_SANITIZE:-1}" != 0 ]; then
  "$here/tools/build-sanitized.sh"
  (cd "$here/build-asan" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300)
fi

#!/usr/bin/env bash
# Builds Kestrafon and runs every test: the headless suite and the
# end-to-end tests in a real terminal (tmux).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/ensure-packages.sh" cups cups-client cups-bsd
"$here/tools/build.sh"
cd "$here/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

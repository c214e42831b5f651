#!/usr/bin/env bash
# Builds Kestrafon if needed and starts it in this terminal, on the current
# directory. Only what the program needs is installed and built; the tests
# are ./test.sh's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/ensure-packages.sh" program
"$here/tools/build.sh" program >/dev/null
exec "$here/build/kestrafon" "$@"

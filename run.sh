#!/usr/bin/env bash
# Builds Kestrafon if needed and starts it in this terminal, on the current directory.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/ensure-packages.sh"
"$here/tools/build.sh" >/dev/null
exec "$here/build/kestrafon" "$@"

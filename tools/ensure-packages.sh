#!/usr/bin/env bash
# Installs the Debian packages of the groups named, if any is missing:
#   program     what the program needs to build and run
#   tests       what the tests build with and run (the program's too)
#   sanitizers  the compiler and runtime of the sanitizer build
# Root uses apt-get directly, others sudo; without either it prints the command.
set -euo pipefail
# The fonts of PDF pages: DejaVu Sans Mono, and for what it lacks a CJK
# fallback and one with emoji and other symbols.
program=(g++ cmake ninja-build pkg-config libncurses-dev libharfbuzz-dev libfontconfig-dev zlib1g-dev
         fonts-dejavu-core fonts-droid-fallback fonts-symbola)
# gtest, gmock and benchmark to build them; tmux for the end-to-end tests;
# procps for kill; poppler-utils for pdftotext, pdfinfo and pdftoppm, and
# qpdf to check the structure of the PDF files;
# mandoc and groff-base to check the manual page; the spooler and its commands
# (cupsd, lpadmin, lp, lpstat) for the print queue tests.
tests=(libgtest-dev libgmock-dev libbenchmark-dev tmux procps poppler-utils qpdf mandoc groff-base
       cups cups-client cups-bsd cups-filters)
sanitizers=(clang libclang-rt-dev)

packages=()
for group in "${@:-program}"; do
  case "$group" in
    program) packages+=("${program[@]}") ;;
    tests) packages+=("${program[@]}" "${tests[@]}") ;;
    sanitizers) packages+=("${sanitizers[@]}") ;;
    *) echo "ensure-packages: unknown group '$group' (program, tests, sanitizers)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  bash -c "$cmd"
elif command -v sudo >/dev/null 2>&1; then
  sudo bash -c "$cmd"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  $cmd" >&2
  exit 1
fi

#!/usr/bin/env bash
# Measures the command-line print and count side by side with pr and dd, on
# two 200 MB text files: prose and source-like lines, and short lines with a
# tab in most of them. On each file `kestrafon --print` in print mode 2 with
# the header and line numbers, into a file, runs against `pr -l 66 -n` and a
# plain copy with `dd bs=22800`; on the prose file `kestrafon --count` (all
# four modes) runs against one print and against counting pages with
# `pr -f -l 66 FILE | grep -c` of a form feed. Each command runs several
# times in turn; the medians are compared. Fails when the print is not at
# least 5 times as fast as pr, takes more than twice the time of dd, or
# needs 10 MiB or more at its peak; or when the count takes more than 1.3
# times one print or is not at least twice as fast as pr and grep.
#
#   bench/print_speed.sh [SIZE_MB] [RUNS]      (defaults 200 and 5)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/bench/texts.sh"
size_mb="${1:-200}"
runs="${2:-5}"
kestrafon="${KESTRAFON:-$here/build/kestrafon}"
[ -x "$kestrafon" ] || "$here/tools/build.sh" >/dev/null
if ! "$kestrafon" --version >/dev/null 2>&1; then
  echo "$kestrafon does not take command-line arguments (is main calling runCommandLine?)" >&2
  exit 2
fi
for tool in pr dd awk grep; do command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }; done
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || gnu_time=""

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrafon-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Prose and source-like lines, and short lines with tabs (bench/texts.sh).
echo "making two ${size_mb} MB text files..." >&2
prose_text "$((size_mb * 1024 * 1024))" > text.txt
tab_text "$((size_mb * 1024 * 1024))" > tabs.txt
cat text.txt tabs.txt > /dev/null  # into the page cache for every command alike

# One timed run: prints "SECONDS PEAK_KB".
timed() {
  rm -f out
  if [ -n "$gnu_time" ]; then
    "$gnu_time" -f "%e %M" -o timing "$@" >/dev/null
    cat timing
  else
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$(echo "$end - $start" | bc) 0"
  fi
}

# Each through sh, so that all pay the same start.
ok=1
for file in text.txt tabs.txt; do
  run_kestrafon=(sh -c '"$0" --print "$1" --pmode 2 --line-numbers --output out' "$kestrafon" "$file")
  run_pr=(sh -c 'pr -l 66 -n "$0" > out' "$file")
  run_dd=(sh -c 'dd if="$0" of=out bs=22800 status=none' "$file")
  run_count=(sh -c '"$0" --count "$1"' "$kestrafon" "$file")
  run_pr_count=(sh -c 'pr -f -l 66 "$0" | grep -c "$(printf "\f")"' "$file")
  counting=0
  [ "$file" = text.txt ] && counting=1

  : > k.times; : > p.times; : > d.times; : > k.peaks; : > c.times; : > g.times
  for ((i = 1; i <= runs; i++)); do
    read -r s m < <(timed "${run_kestrafon[@]}"); echo "$s" >> k.times; echo "$m" >> k.peaks
    read -r s m < <(timed "${run_pr[@]}"); echo "$s" >> p.times
    read -r s m < <(timed "${run_dd[@]}"); echo "$s" >> d.times
    if [ "$counting" = 1 ]; then
      read -r s m < <(timed "${run_count[@]}"); echo "$s" >> c.times
      read -r s m < <(timed "${run_pr_count[@]}"); echo "$s" >> g.times
    fi
  done
  k=$(median < k.times); p=$(median < p.times); d=$(median < d.times)
  c=0; g=0
  if [ "$counting" = 1 ]; then c=$(median < c.times); g=$(median < g.times); fi
  peak=$(sort -n k.peaks | tail -1)

  awk -v k="$k" -v p="$p" -v d="$d" -v c="$c" -v g="$g" -v counting="$counting" -v peak="$peak" \
      -v mb="$size_mb" -v runs="$runs" -v file="$file" 'BEGIN {
    printf "%s, %d MB, median of %d runs\n", file, mb, runs;
    printf "  kestrafon --print --pmode 2 --line-numbers  %7.3f s   peak %d KiB\n", k, peak;
    printf "  pr -l 66 -n                                 %7.3f s   (%.1f times the print)\n", p, p / k;
    printf "  dd bs=22800                                 %7.3f s   (the print takes %.2f times as long)\n", d, k / d;
    if (counting) {
      printf "  kestrafon --count                           %7.3f s   (%.2f times the print)\n", c, c / k;
      printf "  pr -f -l 66 | grep -c form feed             %7.3f s   (%.1f times the count)\n", g, g / c;
    }
    ok = 1;
    if (p < 5 * k) { print "  FAIL: not 5 times as fast as pr"; ok = 0 }
    if (k > 2 * d) { print "  FAIL: more than twice the time of dd"; ok = 0 }
    if (peak > 0 && peak >= 10240) { print "  FAIL: peak memory 10 MiB or more"; ok = 0 }
    if (counting && c > 1.3 * k) { print "  FAIL: the count takes more than 1.3 times the print"; ok = 0 }
    if (counting && g < 2 * c) { print "  FAIL: the count is not twice as fast as pr and grep"; ok = 0 }
    exit ok ? 0 : 1
  }' || ok=0
done
if [ "$ok" = 1 ]; then echo ok; else exit 1; fi

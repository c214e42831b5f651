#!/usr/bin/env bash
# Measures the command-line print side by side with pr and dd on the same
# 200 MB text file: `kestrafon --print` in print mode 2 with the header and
# line numbers, into a file, against `pr -l 66 -n` and a plain copy with
# `dd bs=22800`. Each command runs several times in turn; the medians are
# compared. Fails when the print is not at least 5 times as fast as pr, takes
# more than twice the time of dd, or needs 10 MiB or more at its peak.
#
#   bench/print_speed.sh [SIZE_MB] [RUNS]      (defaults 200 and 5)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size_mb="${1:-200}"
runs="${2:-5}"
kestrafon="${KESTRAFON:-$here/build/kestrafon}"
[ -x "$kestrafon" ] || "$here/tools/build.sh" >/dev/null
if ! "$kestrafon" --version >/dev/null 2>&1; then
  echo "$kestrafon does not take command-line arguments (is main calling runCommandLine?)" >&2
  exit 2
fi
for tool in pr dd awk; do command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }; done
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || gnu_time=""

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrafon-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Text like source and prose: lines of 0 to ~140 characters, some indented,
# some blank, a few longer than a print line. The same file on every run.
echo "making a ${size_mb} MB text file..." >&2
awk -v bytes="$((size_mb * 1024 * 1024))" 'BEGIN {
  srand(7);
  n = split("the quick brown fox jumps over lazy dog print page header line number mode filter text file system spooler buffer column", w, " ");
  total = 0;
  while (total < bytes) {
    r = rand();
    if (r < 0.08) line = "";
    else {
      words = (r < 0.10) ? 16 + int(rand() * 15) : 3 + int(rand() * 10);
      line = (rand() < 0.3) ? "    " : "";
      for (i = 0; i < words; i++) line = line (i ? " " : "") w[1 + int(rand() * n)];
    }
    if (total + length(line) + 1 > bytes) line = substr(line, 1, bytes - total - 1);
    print line;
    total += length(line) + 1;
  }
}' > text.txt
cat text.txt > /dev/null  # into the page cache for every command alike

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
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Each through sh, so that all three pay the same start.
run_kestrafon=(sh -c '"$0" --print text.txt --pmode 2 --line-numbers --output out' "$kestrafon")
run_pr=(sh -c 'pr -l 66 -n text.txt > out')
run_dd=(sh -c 'dd if=text.txt of=out bs=22800 status=none')

: > k.times; : > p.times; : > d.times; : > k.peaks
for ((i = 1; i <= runs; i++)); do
  read -r s m < <(timed "${run_kestrafon[@]}"); echo "$s" >> k.times; echo "$m" >> k.peaks
  read -r s m < <(timed "${run_pr[@]}"); echo "$s" >> p.times
  read -r s m < <(timed "${run_dd[@]}"); echo "$s" >> d.times
done
k=$(median < k.times); p=$(median < p.times); d=$(median < d.times)
peak=$(sort -n k.peaks | tail -1)

awk -v k="$k" -v p="$p" -v d="$d" -v peak="$peak" -v mb="$size_mb" -v runs="$runs" 'BEGIN {
  printf "%d MB, median of %d runs\n", mb, runs;
  printf "  kestrafon --print --pmode 2 --line-numbers  %7.3f s   peak %d KiB\n", k, peak;
  printf "  pr -l 66 -n                                 %7.3f s   (%.1f times the print)\n", p, p / k;
  printf "  dd bs=22800                                 %7.3f s   (the print takes %.2f times as long)\n", d, k / d;
  ok = 1;
  if (p < 5 * k) { print "FAIL: not 5 times as fast as pr"; ok = 0 }
  if (k > 2 * d) { print "FAIL: more than twice the time of dd"; ok = 0 }
  if (peak > 0 && peak >= 10240) { print "FAIL: peak memory 10 MiB or more"; ok = 0 }
  if (ok) print "ok";
  exit ok ? 0 : 1
}'

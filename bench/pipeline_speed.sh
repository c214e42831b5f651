#!/usr/bin/env bash
# Two builds of the program side by side, in one run, on the same 200 MB
# text of prose and source-like lines: the command-line print (print mode 2
# with the header and line numbers), --count, the full-screen print job and
# Redirect (both through build/screen_job_speed). The builds' runs
# alternate and the medians are compared: fails when the second build takes
# more than 1.1 times what the first takes for any of them. Then, on 200 MB
# of short lines (about 19 characters, a tab in most) printed with line
# numbers, both builds' print is compared with a plain copy by dd: fails
# when the second takes more than twice dd's time.
#
#   bench/pipeline_speed.sh BEFORE_BUILD [AFTER_BUILD] [SIZE_MB] [RUNS]
#     (defaults: AFTER_BUILD build/, 200 MB, 5 runs; each build folder holds
#     kestrafon and screen_job_speed)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/bench/texts.sh"
before="${1:?usage: $0 BEFORE_BUILD [AFTER_BUILD] [SIZE_MB] [RUNS]}"
after="${2:-$here/build}"
size_mb="${3:-200}"
runs="${4:-5}"
before="$(cd "$before" && pwd)"
after="$(cd "$after" && pwd)"
for build in "$before" "$after"; do
  for program in kestrafon screen_job_speed; do
    [ -x "$build/$program" ] || { echo "missing $build/$program" >&2; exit 2; }
  done
done
for tool in awk dd sort; do command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }; done

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrafon-pipeline-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir home
export HOME="$work/home" XDG_CONFIG_HOME="$work/home" TZ=UTC LC_ALL=C
unset VIRUZORE KESTRAFON_PRINTER

echo "making the ${size_mb} MB text files..." >&2
prose_text "$((size_mb * 1024 * 1024))" > text.txt
tab_text "$((size_mb * 1024 * 1024))" > short.txt
cat text.txt short.txt > /dev/null  # into the page cache for every command alike

# Seconds of one command (its output thrown away).
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

print_job() { "$1/kestrafon" --print text.txt --pmode 2 --line-numbers --output out; }
count_job() { "$1/kestrafon" --count text.txt; }

ok=1
report() {  # NAME BEFORE_TIMES AFTER_TIMES
  local b a
  b=$(median < "$2"); a=$(median < "$3")
  awk -v name="$1" -v b="$b" -v a="$a" -v runs="$runs" 'BEGIN {
    printf "  %-26s before %7.3f s   after %7.3f s   ratio %.3f\n", name, b, a, a / b;
    exit (a > 1.1 * b) ? 1 : 0
  }' || { echo "  FAIL: $1 takes more than 1.1 times as long"; ok=0; }
}

echo "text.txt, ${size_mb} MB, median of $runs runs, before: $before, after: $after"
for job in print count screen redirect; do
  : > before.times; : > after.times
  for ((i = 1; i <= runs; i++)); do
    for side in before after; do
      build="$before"; [ "$side" = after ] && build="$after"
      rm -f out
      case "$job" in
        print) seconds print_job "$build" >> "$side.times" ;;
        count) seconds count_job "$build" >> "$side.times" ;;
        # The program's own timing: from the key that starts the work to
        # the wait after it.
        screen) "$build/screen_job_speed" print text.txt 1 >> "$side.times" ;;
        redirect) "$build/screen_job_speed" redirect text.txt 1 >> "$side.times" ;;
      esac
    done
  done
  case "$job" in
    print) report "--print --pmode 2 -n" before.times after.times ;;
    count) report "--count" before.times after.times ;;
    screen) report "screen print job" before.times after.times ;;
    redirect) report "Redirect" before.times after.times ;;
  esac
done

: > before.times; : > after.times; : > d.times
for ((i = 1; i <= runs; i++)); do
  for side in before after; do
    build="$before"; [ "$side" = after ] && build="$after"
    rm -f out
    seconds "$build/kestrafon" --print short.txt --pmode 2 --line-numbers --output out >> "$side.times"
  done
  rm -f out
  seconds dd if=short.txt of=out bs=22800 status=none >> d.times
done
rm -f out
b=$(median < before.times); a=$(median < after.times); d=$(median < d.times)
awk -v b="$b" -v a="$a" -v d="$d" -v mb="$size_mb" 'BEGIN {
  printf "short.txt, %d MB: --print --pmode 2 -n before %.3f s, after %.3f s (ratio %.3f); dd bs=22800 %.3f s\n", mb, b, a, a / b, d;
  printf "  print against dd: before %.2f, after %.2f\n", b / d, a / d;
  exit (a > 2 * d) ? 1 : 0
}' || { echo "  FAIL: the print takes more than twice the time of dd"; ok=0; }
if [ "$ok" = 1 ]; then echo ok; else exit 1; fi

#!/usr/bin/env bash
# Measures the print as PDF pages side by side with the way a user gets a
# PDF of a text file today, on the same text: `kestrafon --print FILE
# --output k.pdf` against `enscript -q -p - FILE | ps2pdf - e.pdf`, and
# enscript's own PostScript alone (`enscript -q -p e.ps FILE`). Each command
# runs several times in turn; the medians are compared. Then the PDF print
# runs once on bigger texts (200 MB and 2 GB, made by repeating the first
# one), for its peak memory, time and pages there; each big text and its PDF
# is removed as soon as it is measured, and a size is skipped, saying so,
# when the disk has no room for the text and its PDF.
#
# Fails when the PDF print takes more than 3 times enscript's PostScript or
# more than a tenth of the enscript and ps2pdf pipeline, or when its peak
# memory (GNU time's maximum resident set) is 32 MiB or more at any size.
#
#   bench/pdf_speed.sh [--quick] [SIZE_MB] [RUNS]      (defaults 20 and 3)
#
# --quick leaves the big sizes out. BIG_MB sets them ("200 2000" unless
# told; BIG_MB= leaves them out too). Sizes are in MiB.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/bench/texts.sh"
big_sizes="${BIG_MB-200 2000}"
if [ "${1:-}" = --quick ]; then big_sizes=""; shift; fi
size_mb="${1:-20}"
runs="${2:-3}"
kestrafon="${KESTRAFON:-$here/build/kestrafon}"
[ -x "$kestrafon" ] || "$here/tools/build.sh" >/dev/null
for tool in enscript ps2pdf awk pdfinfo df truncate; do
  command -v "$tool" >/dev/null || { echo "missing $tool (packages enscript, ghostscript, poppler-utils, coreutils)" >&2; exit 2; }
done
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "missing /usr/bin/time (package time)" >&2; exit 2; }
peak_limit_kib=$((32 * 1024))

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrafon-pdf-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP  # so that the big files go on an interrupt too
cd "$work"

# "20 MB", "2 GB": the sizes as the rows name them.
size_name() { if [ "$1" -ge 1000 ] && [ $(($1 % 1000)) = 0 ]; then echo "$(($1 / 1000)) GB"; else echo "$1 MB"; fi; }

echo "making a $(size_name "$size_mb") text file..." >&2
prose_text "$((size_mb * 1024 * 1024))" 0 > text.txt
cat text.txt > /dev/null

# One timed run: sets secs, peak_kib and status (the command's exit status).
# GNU time puts a line about a failed command before its own; the figures
# are the last line.
timed() {
  status=0
  "$gnu_time" -f "%e %M" -o timing "$@" >/dev/null 2>&1 || status=$?
  read -r secs peak_kib < <(tail -n 1 timing)
}
pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

# Each through sh, so that all pay the same start.
print_pdf() { timed sh -c 'VIRUZORE=/nonexistent "$0" --print "$1" --output "$2"' "$kestrafon" "$1" "$2"; }
run_enscript_pdf=(sh -c 'enscript -q -p - text.txt | ps2pdf - e.pdf')
run_enscript_ps=(sh -c 'enscript -q -p e.ps text.txt')
must_pass() { [ "$status" = 0 ] || { echo "$1 failed (exit $status)" >&2; exit 2; }; }

: > k.times; : > e.times; : > s.times; : > k.peaks
for ((i = 1; i <= runs; i++)); do
  print_pdf text.txt k.pdf; must_pass "kestrafon --print"; echo "$secs" >> k.times; echo "$peak_kib" >> k.peaks
  timed "${run_enscript_pdf[@]}"; must_pass "enscript | ps2pdf"; echo "$secs" >> e.times
  timed "${run_enscript_ps[@]}"; must_pass "enscript -p e.ps"; echo "$secs" >> s.times
done
k=$(median < k.times); e=$(median < e.times); s=$(median < s.times)
peak=$(sort -n k.peaks | tail -1)
pages=$(pages_of k.pdf)
text_bytes=$(stat -c %s text.txt)
pdf_bytes=$(stat -c %s k.pdf)
rm -f e.pdf e.ps

ok=1
awk -v k="$k" -v e="$e" -v s="$s" -v name="$(size_name "$size_mb")" -v runs="$runs" -v pages="$pages" 'BEGIN {
  # GNU time counts in hundredths: a tiny run still divides by something.
  if (e < 0.01) e = 0.01;
  if (s < 0.01) s = 0.01;
  printf "%s, median of %d runs\n", name, runs;
  printf "  kestrafon --print --output k.pdf       %8.2f s   %d pages\n", k, pages;
  printf "  enscript -q -p - | ps2pdf - e.pdf      %8.2f s   (the PDF print takes %.3f of it, at most 0.100)\n", e, k / e;
  printf "  enscript -q -p e.ps (PostScript only)  %8.2f s   (the PDF print takes %.2f times as long, at most 3)\n", s, k / s;
  ok = 1;
  if (k > e / 10) { print "  FAIL: more than a tenth of the enscript and ps2pdf time"; ok = 0 }
  if (k > 3 * s) { print "  FAIL: more than 3 times the time of enscript PostScript"; ok = 0 }
  exit ok ? 0 : 1
}' || ok=0

# One row of the memory table; FAIL when the print failed or its peak
# reached the limit.
memory_row() {  # NAME SECONDS PAGES PEAK_KIB STATUS
  awk -v name="$1" -v secs="$2" -v pages="$3" -v peak="$4" -v status="$5" -v limit="$peak_limit_kib" 'BEGIN {
    row = sprintf("  %-8s %8.2f s  %9d pages  peak %8d KiB", name, secs, pages, peak);
    if (status != 0) { print row "   FAIL: the print failed (exit " status ")"; exit 1 }
    if (peak >= limit) { print row "   FAIL: 32 MiB or more"; exit 1 }
    print row;
  }'
}

echo "peak memory of the PDF print (under 32 MiB at every size), one run at each bigger size"
memory_row "$(size_name "$size_mb")" "$k" "$pages" "$peak" 0 || ok=0
skipped=""
for big_mb in $big_sizes; do
  name="$(size_name "$big_mb")"
  big_bytes=$((big_mb * 1024 * 1024))
  # Room for the text, its PDF (as large, for its size, as the first one's,
  # and a quarter more) and 64 MiB to spare.
  need_kib=$(( (big_bytes + pdf_bytes * big_bytes / text_bytes * 5 / 4) / 1024 + 64 * 1024 ))
  free_kib=$(df -Pk . | awk 'NR == 2 { print $4 }')
  if [ "$free_kib" -lt "$need_kib" ]; then
    printf "  %-8s skipped: no room on the disk: it needs %d MiB free in %s, %d MiB are\n" \
      "$name" $((need_kib / 1024)) "$work" $((free_kib / 1024))
    skipped="$skipped $name,"
    continue
  fi
  echo "making a $name text file..." >&2
  copies=$(( (big_bytes + text_bytes - 1) / text_bytes ))
  for ((i = 0; i < copies; i++)); do cat text.txt; done > big.txt
  truncate -s "$big_bytes" big.txt
  echo "printing $name as PDF..." >&2
  print_pdf big.txt big.pdf
  big_pages=0
  [ "$status" != 0 ] || big_pages=$(pages_of big.pdf)
  rm -f big.txt big.pdf
  memory_row "$name" "$secs" "${big_pages:-0}" "$peak_kib" "$status" || ok=0
done

if [ "$ok" != 1 ]; then
  echo "FAIL"
  exit 1
fi
if [ -n "$skipped" ]; then echo "ok, but skipped for lack of room:${skipped%,}"; else echo "ok"; fi

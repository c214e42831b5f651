#!/usr/bin/env bash
# Measures the print as PDF pages side by side with the way a user gets a
# PDF of a text file today, on the same text: `kestrafon --print --output
# out.pdf` against `enscript -p - FILE | ps2pdf - out.pdf`, and, for
# orientation, enscript's own PostScript alone. Each command runs several
# times in turn; the medians are compared. Fails when the PDF takes more than
# a tenth of the enscript and ps2pdf pipeline, or needs 64 MiB or more.
#
#   bench/pdf_speed.sh [SIZE_MB] [RUNS]      (defaults 20 and 3)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size_mb="${1:-20}"
runs="${2:-3}"
kestrafon="${KESTRAFON:-$here/build/kestrafon}"
[ -x "$kestrafon" ] || "$here/tools/build.sh" >/dev/null
for tool in enscript ps2pdf awk pdfinfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool (packages enscript, ghostscript, poppler-utils)" >&2; exit 2; }
done
gnu_time=/usr/bin/time
[ -x "$gnu_time" ] || { echo "missing /usr/bin/time (package time)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrafon-pdf-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "making a ${size_mb} MB text file..." >&2
awk -v bytes="$((size_mb * 1024 * 1024))" 'BEGIN {
  srand(7);
  n = split("the quick brown fox jumps over lazy dog print page header line number mode filter text file system spooler buffer column", w, " ");
  total = 0;
  while (total < bytes) {
    r = rand();
    if (r < 0.08) line = "";
    else {
      words = 3 + int(rand() * 10);
      line = (rand() < 0.3) ? "    " : "";
      for (i = 0; i < words; i++) line = line (i ? " " : "") w[1 + int(rand() * n)];
    }
    if (total + length(line) + 1 > bytes) line = substr(line, 1, bytes - total - 1);
    print line;
    total += length(line) + 1;
  }
}' > text.txt
cat text.txt > /dev/null

# One timed run: prints "SECONDS PEAK_KB".
timed() {
  "$gnu_time" -f "%e %M" -o timing "$@" >/dev/null 2>&1
  cat timing
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

run_kestrafon=(sh -c 'VIRUZORE=/nonexistent "$0" --print text.txt --output k.pdf' "$kestrafon")
run_enscript_pdf=(sh -c 'enscript -q -p - text.txt | ps2pdf - e.pdf')
run_enscript_ps=(sh -c 'enscript -q -p e.ps text.txt')

: > k.times; : > e.times; : > s.times; : > k.peaks
for ((i = 1; i <= runs; i++)); do
  read -r s m < <(timed "${run_kestrafon[@]}"); echo "$s" >> k.times; echo "$m" >> k.peaks
  read -r s m < <(timed "${run_enscript_pdf[@]}"); echo "$s" >> e.times
  read -r s m < <(timed "${run_enscript_ps[@]}"); echo "$s" >> s.times
done
k=$(median < k.times); e=$(median < e.times); s=$(median < s.times)
peak=$(sort -n k.peaks | tail -1)
pages=$(pdfinfo k.pdf | awk '/^Pages:/ { print $2 }')

awk -v k="$k" -v e="$e" -v s="$s" -v peak="$peak" -v mb="$size_mb" -v runs="$runs" -v pages="$pages" 'BEGIN {
  printf "%d MB, median of %d runs\n", mb, runs;
  printf "  kestrafon --print --output k.pdf         %7.2f s   %d pages, peak %d KiB\n", k, pages, peak;
  printf "  enscript -p - | ps2pdf - e.pdf           %7.2f s   (%.3f of it is the PDF print)\n", e, k / e;
  printf "  enscript -p e.ps (PostScript, no PDF)    %7.2f s   (the PDF print takes %.1f times as long)\n", s, k / s;
  ok = 1;
  if (k > e / 10) { print "FAIL: more than a tenth of the enscript and ps2pdf time"; ok = 0 }
  if (peak >= 65536) { print "FAIL: peak memory 64 MiB or more"; ok = 0 }
  if (ok) print "ok";
  exit ok ? 0 : 1
}'

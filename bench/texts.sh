# The texts and the helpers the benchmark scripts share; sourced, not run.

# prose_text BYTES [LONG]: text like source and prose, the same on every
# run: lines of 0 to ~75 characters, some indented, some blank; with LONG
# (1, the default) one line in fifty also runs to ~140 characters, longer
# than a print line.
prose_text() {
  awk -v bytes="$1" -v long="${2:-1}" 'BEGIN {
    srand(7);
    n = split("the quick brown fox jumps over lazy dog print page header line number mode filter text file system spooler buffer column", w, " ");
    total = 0;
    while (total < bytes) {
      r = rand();
      if (r < 0.08) line = "";
      else {
        words = (long && r < 0.10) ? 16 + int(rand() * 15) : 3 + int(rand() * 10);
        line = (rand() < 0.3) ? "    " : "";
        for (i = 0; i < words; i++) line = line (i ? " " : "") w[1 + int(rand() * n)];
      }
      if (total + length(line) + 1 > bytes) line = substr(line, 1, bytes - total - 1);
      print line;
      total += length(line) + 1;
    }
  }'
}

# tab_text BYTES: short lines (about 19 characters) with a tab in four of
# five, leading the line or after its first word.
tab_text() {
  awk -v bytes="$1" 'BEGIN {
    srand(5);
    n = split("int char return if else for while value count page line buffer printer file size the of", w, " ");
    total = 0;
    while (total < bytes) {
      k = 1 + int(rand() * 6); line = "";
      for (i = 0; i < k; i++) line = line (i ? " " : "") w[1 + int(rand() * n)];
      r = rand();
      if (r < 0.5) line = "\t" line; else if (r < 0.8) line = w[1 + int(rand() * n)] "\t" line;
      if (total + length(line) + 1 > bytes) line = substr(line, 1, bytes - total - 1);
      print line;
      total += length(line) + 1;
    }
  }'
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

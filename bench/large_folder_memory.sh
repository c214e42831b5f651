#!/usr/bin/env bash
# The real program in a terminal (tmux, 80x25) visiting three folders of
# 100,000 entries each, one after the other on drives D:, E: and F:, with a
# Ctrl-R in each: prints the time each list took to appear after the drive
# letter was typed (as tmux sees it, so within some milliseconds), beside
# `ls -f | wc -l` of the same folder, and the program's peak memory (VmHWM)
# at the end. Fails when the peak reaches 16 MiB. The times of the read
# itself and of Ctrl-R, without the terminal, are those of
# build/large_folder_bench.
#
#   bench/large_folder_memory.sh [ENTRIES]      (default 100000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
entries="${1:-100000}"
kestrafon="${KESTRAFON:-$here/build/kestrafon}"
[ -x "$kestrafon" ] || { echo "build $kestrafon first" >&2; exit 2; }
command -v tmux >/dev/null || { echo "missing tmux" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrafon-large-XXXXXX")"
socket="kf-large-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# 40 folders and the rest files: short names, long names that need
# aliases, names with several dots, names that clash ignoring case.
make_folder() {
  local dir="$1"
  mkdir -p "$dir"
  (
    cd "$dir"
    for i in $(seq 0 39); do mkdir "Folder $i"; done
    seq 40 $((entries - 1)) | awk '{
      n = $1
      if (n % 4 == 0) print "F" n ".TXT"
      else if (n % 4 == 1) print "a rather long file name " n ".text"
      else if (n % 4 == 2) print "report-" n ".tar.gz"
      else print "Case" int(n / 8) ((n % 8 == 3) ? ".c" : ".C")
    }' | xargs -d '\n' touch
  )
  # Settled, as a folder being browsed is.
  touch -d "2001-01-01" "$dir"
}

echo "making three folders of $entries entries..."
for name in one two three; do make_folder "$work/$name"; done

now_ms() { date +%s%3N; }
screen() { tmux -L "$socket" capture-pane -p; }
wait_for() {
  local text="$1" deadline=$(( $(now_ms) + 20000 ))
  while ! screen | grep -qF -- "$text"; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo "timed out waiting for: $text" >&2; screen >&2; exit 1; }
    sleep 0.005
  done
}
ls_ms() {
  local start
  start=$(now_ms)
  ls -f "$1" | wc -l >/dev/null
  echo $(( $(now_ms) - start ))
}

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$work' && env ${KF_EXTRA_ENV:-} KESTRAFON_DRIVES='C=/;D=$work/one;E=$work/two;F=$work/three' XDG_CONFIG_HOME='$work/config' '$kestrafon'; sleep 60"
wait_for " Press a key "
pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
program=$(pgrep -P "$pid" -x kestrafon || true)
[ -n "$program" ] || { echo "kestrafon is not running" >&2; exit 1; }
tmux -L "$socket" send-keys Enter
wait_for "PATH:C:"

printf '%-8s %10s %10s\n' folder list_ms ls_f_ms
for drive in D E F; do
  # A menu takes its key with flushKeys, which drops whatever was typed
  # ahead of it: so one key at a time, each once its screen is up.
  tmux -L "$socket" send-keys x
  wait_for "Enter letter of Drive"
  start=$(now_ms)
  tmux -L "$socket" send-keys "$(echo $drive | tr A-Z a-z)"
  wait_for "PATH:$drive:"
  wait_for "[~Page Dn~]"
  listed=$(( $(now_ms) - start ))
  tmux -L "$socket" send-keys Down
  sleep 0.2
  tmux -L "$socket" send-keys C-r
  sleep 0.5
  case $drive in D) folder=one ;; E) folder=two ;; F) folder=three ;; esac
  printf '%-8s %10s %10s\n' "$drive:" "$listed" "$(ls_ms "$work/$folder")"
done

peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$program/status")
echo "peak memory after three folders: $peak_kb kB ($(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }') MiB)"
[ "$peak_kb" -lt 16384 ] || { echo "FAIL: peak memory is 16 MiB or more" >&2; exit 1; }

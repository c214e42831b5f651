#pragma once
// The program's own temporary files: a copy, a redirect, a PDF or a settings
// save is written under such a name and takes its real name only when it is
// complete. The names start with a dot, so the file list never shows them.
//
// While one is being written it is held here, so that a termination signal
// can remove it: the registry is a fixed table that a signal handler may
// read (a handler receives no pointer of its own, so the table is the
// process's, like the signal dispositions it serves).
#include <string>
#include <string_view>

namespace kf {

// ".kestrafon-" eight hex digits ".part".
bool isTemporaryName(std::string_view name);

// Creates a new temporary file in the open folder `dirFd`, readable and
// writable by its owner alone, never opening or following an entry that is
// already there. Returns its descriptor (and its name in `name`), or -1
// with errno set.
int createTemporaryIn(int dirFd, std::string& name, int extraFlags = 0);

// A fresh name of the temporary pattern (nothing is created).
std::string newTemporaryName();

// Removes the temporaries of this pattern in the folder `dirFd` that a
// killed run left: regular files of this user that have not been written
// for staleTemporarySeconds. A file being written by another run is newer.
constexpr int staleTemporarySeconds = 120;
void removeStaleTemporaries(int dirFd);

// For a run without the terminal's signal handling (the command line):
// a termination signal removes the temporaries in hand, then ends the
// process as the signal does; a signal already ignored stays ignored. A
// write past the file size limit comes back short instead of killing.
void removeTemporariesOnTermination();

class TemporaryFiles {
 public:
  static constexpr int capacity = 8;
  // Holds the temporary `name` of folder `dirFd` (the descriptor is
  // duplicated) until released. Returns its slot, or -1 when the table is
  // full (the file is then not removed on a signal, only as a stale one).
  static int hold(int dirFd, const std::string& name);
  static void release(int slot);
  // Removes every file held: only async-signal-safe calls.
  static void removeAll();
};

}  // namespace kf

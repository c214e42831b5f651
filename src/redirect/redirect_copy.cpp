// The filtering copy of a redirect and what the user sees when it fails.
#include "redirect/redirect.h"

#include "hostfs/host_names.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr uint8_t errorAttr = 0x4E, sourceErrorAttr = 0x40;
constexpr uint8_t escapeKey = 0x1B;
}  // namespace

// Reads, filters and writes one chunk at a time and returns how the copy ended. The source is
// opened and closed here, but `target` belongs to redirectToFile, which closes it except after
// diskFull. finishTarget then renames the copy for `done` and deletes it for any other end.
Redirect::CopyEnd Redirect::copyFiltered(uint16_t target) {
  const DosResult<uint16_t> source = dos_.open(sourceName(), OpenMode::read);
  if (!source.ok()) {
    sourceFailed();
    return CopyEnd::sourceFailed;
  }
  filter_.begin();
  CopyEnd end = CopyEnd::done;
  for (;;) {
    // Esc between chunks stops the copy, and nothing of it is kept; a
    // termination signal is taken up at the same check.
    if (const std::optional<KeyCode> key = screen_.keyWaiting()) {
      // Only the first waiting key is examined; the flush keeps keys typed during the copy from
      // reaching the screens that follow.
      screen_.flushKeys();
      if (keyAscii(*key) == escapeKey) {
        end = CopyEnd::stopped;
        break;
      }
    }
    const DosResult<uint32_t> got = dos_.read(source.value, input_.data(), chunkSize);
    // Set from the first read on, even a failed one, so that redirectEntryUnderBar asks for a
    // rescan. Esc before the first chunk leaves it false.
    folderChanged_ = true;
    if (!got.ok()) {
      sourceFailed();
      end = CopyEnd::sourceFailed;
      break;
    }
    if (got.value == 0) break;
    // output_ is no larger than input_, so the filter must not return more bytes than it is given.
    const size_t kept = filter_.filter(input_.data(), got.value, output_.data());
    // A chunk may filter down to nothing in the middle of a file; only a read of 0 bytes ends the
    // copy.
    if (kept == 0) continue;
    const DosResult<uint32_t> written = dos_.write(target, output_.data(), static_cast<uint32_t>(kept));
    if (!written.ok()) {
      writeFailed();
      end = CopyEnd::writeFailed;
      break;
    }
    // A short write without an error means a full disk, for example 8000 bytes taken of 11400. The
    // target is closed first because diskFull deletes it by name.
    if (written.value < kept) {
      end = CopyEnd::diskFull;
      dos_.close(target);
      diskFull();
      break;
    }
  }
  dos_.close(source.value);
  return end;
}

void Redirect::sourceFailed() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = sourceErrorAttr;
  screen_.setWindow(23, 0, 24, 79);
  screen_.pushWindow();
  screen_.printAt(24, 0, "File not found!  Press a key");
  screen_.beep();
  screen_.waitKeyOrClick();
  screen_.waitMouseRelease();
  screen_.popWindow();
}

// Goes away by itself after the delays, unlike sourceFailed, which waits for a key. The partial
// copy is left for finishTarget to delete once the handle is closed.
void Redirect::writeFailed() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = errorAttr;
  screen_.setWindow(10, 5, 12, 75);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(11, 7, "WRITE ERROR!   Disk in drive? ");
  screen_.beep();
  for (int i = 0; i < 25; ++i) screen_.shortDelay();
  screen_.popWindow();
}

void Redirect::diskFull() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.markAttr;
  screen_.setWindow(8, 24, 10, 56);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(9, 26, " DISK FULL! Save not complete.");
  screen_.beep();
  // A copy cut short is not kept: the user would take it for the whole.
  screen_.CurrentAttr = errorAttr;
  screen_.setWindow(10, 5, 12, 75);
  screen_.pushWindow();
  screen_.drawFrame();
  // The notice shows the name the user typed, but the file deleted is the temporary in
  // writtenName_; an older file under the typed name is untouched.
  const std::string notice = " DELETING FILE ..." + cp437FromHostName(targetName());
  screen_.printAt(11, 7, notice.c_str());
  screen_.beep();
  dos_.deleteFile(writtenName_);
  for (int i = 0; i < 15; ++i) screen_.shortDelay();
  screen_.waitKeyOrClick();
  screen_.waitMouseRelease();
  // Two windows were pushed, so two are popped.
  screen_.popWindow();
  screen_.popWindow();
}

}  // namespace kf

// Where one is in the file: its real name, the number of the top line and
// how far through the file the screen reaches, in a box that goes at the
// next key.
#include <algorithm>
#include <vector>

#include "hostfs/host_names.h"
#include "viewer/text_viewer.h"

namespace kf {

namespace {
constexpr uint32_t countChunk = 65536;
constexpr uint32_t chunksPerKeyLook = 16;
constexpr size_t nameWidth = 60;
}  // namespace

std::optional<uint64_t> TextViewer::lineNumberAt(uint64_t offset) {
  // Counted from the last line whose number is known, on a handle of its
  // own, so the window stays as it is.
  const DosResult<uint16_t> opened = dos_.open(fileName_, OpenMode::read);
  if (!opened.ok()) return std::nullopt;
  const bool forward = offset >= knownLineOffset_;
  const uint64_t from = forward ? knownLineOffset_ : offset;
  const uint64_t to = forward ? offset : knownLineOffset_;
  uint64_t feeds = 0;
  bool stopped = false;
  const DosResult<uint64_t> sought = dos_.seek(opened.value, static_cast<int64_t>(from), SeekFrom::start);
  if (sought.ok()) {
    std::vector<uint8_t> chunk(countChunk);
    uint32_t chunks = 0;
    for (uint64_t at = from; at < to;) {
      const auto want = static_cast<uint32_t>(std::min<uint64_t>(countChunk, to - at));
      const DosResult<uint32_t> got = dos_.read(opened.value, chunk.data(), want);
      if (!got.ok() || got.value == 0) break;
      feeds += static_cast<uint64_t>(std::count(chunk.begin(), chunk.begin() + got.value, ViewWindow::lineFeed));
      at += got.value;
      if (++chunks % chunksPerKeyLook == 0 && escapePressed()) {
        stopped = true;
        break;
      }
    }
  }
  dos_.close(opened.value);
  if (stopped) return std::nullopt;
  knownLineNumber_ = forward ? knownLineNumber_ + feeds : knownLineNumber_ - feeds;
  knownLineOffset_ = offset;
  return knownLineNumber_;
}

void TextViewer::showPosition() {
  window_.workFromTopLine();
  const std::optional<uint64_t> line = lineNumberAt(topLineOffset());
  if (!line) return;
  const uint64_t percent = fileSize_ == 0 ? 100 : std::min<uint64_t>(100, screenEndOffset_ * 100 / fileSize_);
  const DosResult<std::string> host = dos_.hostName(fileName_);
  const std::string name = host.ok() ? cp437FromHostName(host.value) : fileName_;
  showMessage(fitPath(name, nameWidth),
              "Line " + std::to_string(*line) + "   " + std::to_string(percent) + "% of the file");
}

}  // namespace kf

/*
 * Remembers the frame and palette given to open() and writes them as a PNG in close(), before the
 * inner display closes, so both must live until then.
 */
#include "host/frame/snapshot_display.h"

#include "host/frame/png_file.h"
#include "host/system/command_line.h"

namespace graf::host {

bool SnapshotDisplay::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  return inner_.open(frame, palette);
}

void SnapshotDisplay::close() {
  if (frame_ && palette_) {
    const auto failure = writePng(pathFromText(path_), *frame_, *palette_);
    written_ = !failure;
    failure_ = failure.value_or("");
  }
  inner_.close();
}

}  // namespace graf::host

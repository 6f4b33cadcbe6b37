/*
 * Passes opening and closing on to an inner display and saves the last frame as a picture on the
 * way out.
 */
#include "host/frame/snapshot_display.h"

#include "host/frame/png_file.h"

namespace graf::host {

bool SnapshotDisplay::open(const Frame& frame, const Palette& palette) {
  // Only addresses are kept: close() saves the frame as it stands then, so frame and palette must
  // live until that call.
  frame_ = &frame;
  palette_ = &palette;
  return inner_.open(frame, palette);
}

void SnapshotDisplay::close() {
  if (frame_ && palette_) {
    const auto failure = writePng(path_, *frame_, *palette_);
    written_ = !failure;
    failure_ = failure.value_or("");
  }
  inner_.close();
}

}  // namespace graf::host

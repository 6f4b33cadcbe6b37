#include "host/frame/snapshot_display.h"

#include "host/frame/png_writer.h"

namespace graf::host {

bool SnapshotDisplay::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  return inner_.open(frame, palette);
}

void SnapshotDisplay::close() {
  if (frame_ && palette_) written_ = writePng(path_, *frame_, *palette_);
  inner_.close();
}

}  // namespace graf::host

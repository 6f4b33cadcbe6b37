/*
 * Points at the caller's frame and palette and merges changed rows into one band until it is
 * taken.
 */
#include "host/headless/headless_display.h"

#include <algorithm>

namespace graf::host {

bool HeadlessDisplay::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  open_ = true;
  return true;
}

void HeadlessDisplay::markChanged(int top_px, int end_px) {
  ++changes_;
  changed_top_px_ = std::min(changed_top_px_, top_px);
  changed_end_px_ = std::max(changed_end_px_, end_px);
}

std::pair<int, int> HeadlessDisplay::takeChangedBand() {
  // With nothing marked this is min(480, 0), giving the empty band {0, 0}.
  const std::pair<int, int> band{std::min(changed_top_px_, changed_end_px_), changed_end_px_};
  changed_top_px_ = kFrameHeightPx;
  changed_end_px_ = 0;
  return band;
}

}  // namespace graf::host

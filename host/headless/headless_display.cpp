#include "host/headless/headless_display.h"

namespace graf::host {

bool HeadlessDisplay::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  open_ = true;
  return true;
}

}  // namespace graf::host

/*
 * Computes in whole pixels where the fixed-size frame goes in an output area and how large a new
 * window starts.
 */
#include "host/frame/picture_fit.h"

#include <algorithm>

#include "host/host.h"

namespace graf::host {

PictureRect pictureRect(int out_w_px, int out_h_px) {
  int w = kFrameWidthPx, h = kFrameHeightPx;
  const int scale = std::min(out_w_px / kFrameWidthPx, out_h_px / kFrameHeightPx);
  if (scale >= 1) {
    w *= scale;
    h *= scale;
  } else if (out_w_px * kFrameHeightPx < out_h_px * kFrameWidthPx) {
    w = out_w_px;
    h = out_w_px * kFrameHeightPx / kFrameWidthPx;
  } else {
    // An 800x300 area gives scale 0 and lands here: h is 300, w is 300 * 640 / 480 = 400, and the
    // left margin is 200.
    h = out_h_px;
    w = out_h_px * kFrameWidthPx / kFrameHeightPx;
  }
  return {(out_w_px - w) / 2, (out_h_px - h) / 2, w, h};
}

int initialScale(int wanted, int area_w_px, int area_h_px) {
  if (wanted > 0) return wanted;
  return std::max(1, std::min(area_w_px / kFrameWidthPx, area_h_px / kFrameHeightPx));
}

}  // namespace graf::host

#pragma once

// Where the 640x480 picture goes in a window's or a screen's drawing area, shared by
// every back end that scales it: the largest whole-number scale that fits, centred on
// black; an area smaller than the picture shrinks it to fit, keeping its shape.

namespace graf::host {

struct PictureRect {
  int x_px = 0, y_px = 0, w_px = 0, h_px = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

PictureRect pictureRect(int out_w_px, int out_h_px);

// The scale a new window opens at: `wanted` when given (above 0), else the largest whole
// number at which the picture fits an area of the given size, at least 1.
int initialScale(int wanted, int area_w_px, int area_h_px);

}  // namespace graf::host

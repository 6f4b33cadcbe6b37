#pragma once

// The program's icon: a black ground, three bars in the palette's green, cyan and red, and
// a grey base line, five rectangles on a 64x64 grid. Drawn here at any size for the window
// and written as the scalable picture the desktop installs; the PNG icons in docs/icons
// are these drawings, checked by a test.

#include <cstdint>
#include <string>
#include <vector>

namespace graf::host {

// Straight RGBA bytes, row by row from the top, `size_px` x `size_px`. Each pixel takes
// each rectangle in turn over what lies below, in proportion to the part of the pixel it
// covers, computed exactly and rounded to nearest, ties to even.
std::vector<std::uint8_t> programIconRgba(int size_px);

// The same rectangles as an SVG document.
std::string programIconSvg();

}  // namespace graf::host

#pragma once

// The frame as sixel graphics: 80x30 terminal cells of the size the terminal reports,
// the frame's pixels scaled to them (nearest pixel), the palette's 16 colours as colour
// registers 0..15. One image whose top-left corner is at the cursor; the bands (six pixel
// rows of the image) that no changed frame row touches are skipped and keep what they
// showed.

#include <string>

#include "host/frame/presentation.h"
#include "host/host.h"
#include "host/terminal/cell_decomposition.h"

namespace graf::host {

struct CellSize {
  int width = 8, height = 16;
  bool operator==(const CellSize&) const = default;
};

// Pixels of the image for 80x30 cells of `cell`.
int sixelWidth(CellSize cell);
int sixelHeight(CellSize cell);

// Appends the image of `frame` with the bands that `rows` (frame rows) touch; nothing
// when no row changed. Unset pixels of a sent band are left as they were (P2 = 1), and
// every pixel of a sent band is set, so the image needs no clearing first.
void appendSixel(const Frame& frame, const Palette& palette, CellSize cell, const ChangedRows& rows,
                 std::string& out);

}  // namespace graf::host

#pragma once

// The frame as sixel graphics at a whole scale, the palette's 16 colours as colour
// registers 0..15. One image whose top-left corner is at the cursor; the bands (six pixel
// rows of the image) that no changed frame row touches are skipped and keep what they
// showed.

#include <optional>
#include <string>

#include "host/frame/presentation.h"
#include "host/host.h"
#include "host/terminal/cell_decomposition.h"

namespace graf::host {

struct CellSize {
  int width = 8, height = 16;
  bool operator==(const CellSize&) const = default;
};

// The largest image the terminal shows, in pixels (its answer to XTSMGRAPHICS).
struct GraphicsLimit {
  int width = 0, height = 0;
  bool operator==(const GraphicsLimit&) const = default;
  // Whether the frame fits at scale 1.
  bool holdsFrame() const { return width >= kFrameWidthPx && height >= kFrameHeightPx; }
};

// Where the frame goes in a terminal of `rows` x `columns` cells of `cell` pixels: the
// largest whole scale at which it fits (and, when the terminal reports one, within its
// graphics limit: a larger image shows nothing at all), so that every frame pixel is the same
// square of screen pixels, centred (to the cell), and one row short of the bottom (an image that
// reaches the last row scrolls the screen in a terminal that puts its cursor below it).
// Scale 0 when even 1 does not fit; then `rows_needed` x `columns_needed` would.
struct PixelPlacement {
  int scale = 0;
  int top = 1, left = 1;  // the image's top-left cell, 1-based
  int rows_needed = 0, columns_needed = 0;
  bool operator==(const PixelPlacement&) const = default;
};
PixelPlacement placePixels(CellSize cell, int rows, int columns,
                           std::optional<GraphicsLimit> limit = std::nullopt);

// Appends the image of `frame` at `scale` with the bands that `rows` (frame rows) touch;
// nothing when no row changed. Unset pixels of a sent band are left as they were (P2 = 1),
// and every pixel of a sent band is set, so the image needs no clearing first.
void appendSixel(const Frame& frame, const Palette& palette, int scale, const ChangedRows& rows,
                 std::string& out);

}  // namespace graf::host

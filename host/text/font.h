#pragma once

// The 8x16 code page 437 font of the screen: one glyph per code, in the cell form of the
// text grid.

#include <array>

#include "host/text/text_grid.h"

namespace graf::host {

using GlyphTable = std::array<GlyphRows, 256>;

extern const GlyphTable kFontCp437;

}  // namespace graf::host

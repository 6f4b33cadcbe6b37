#pragma once

// The text a person sees on the screen, read back from the pixels: each cell matched
// against the font, so a character drawn over by a bar is no longer text.

#include <string>

#include "host/host.h"

namespace graf::host {

// The 80 code page 437 codes of text row `row` (1..30): a cell whose lit pixels form a
// glyph gives that glyph's code (printable ASCII where shapes are shared), any other a
// blank.
std::string screenRowText(const Frame& frame, int row);

}  // namespace graf::host

#pragma once

// Snapshots of the screen: the frame's colour numbers written through the palette.

#include <string>

#include "host/host.h"

namespace graf::host {

// Writes a 640x480 indexed PNG whose colours are exactly the palette's; false when the
// file cannot be written (no partial file is left behind).
bool writePng(const std::string& path, const Frame& frame, const Palette& palette);

}  // namespace graf::host

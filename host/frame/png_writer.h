#pragma once

// Snapshots of the screen: the frame's colour numbers encoded through the palette.

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace graf::host {

// The bytes of a 640x480 indexed PNG whose colours are exactly the palette's; empty in a
// build without PNG support.
std::vector<std::uint8_t> encodePng(const Frame& frame, const Palette& palette);

}  // namespace graf::host

#pragma once

// The window's icon: docs/graf.svg drawn at 64x64, RGBA bytes row by row.

#include <array>
#include <cstdint>

namespace graf::host {

constexpr int kWindowIconSizePx = 64;
extern const std::array<std::uint8_t, kWindowIconSizePx * kWindowIconSizePx * 4> kWindowIconRgba;

}  // namespace graf::host

#include "host/frame/program_icon.h"

#include <array>
#include <cstdio>

namespace graf::host {

namespace {

constexpr int kGridSize = 64;

struct Rectangle {
  int x, y, width, height;
  std::array<std::uint8_t, 3> rgb;
};

// Painted in this order; the first is the whole ground, so every pixel is opaque.
constexpr std::array<Rectangle, 5> kRectangles = {{
    {0, 0, 64, 64, {0x00, 0x00, 0x00}},
    {9, 32, 10, 22, {0x00, 0xAA, 0x00}},
    {27, 12, 10, 42, {0x00, 0xAA, 0xAA}},
    {45, 40, 10, 14, {0xAA, 0x00, 0x00}},
    {6, 55, 52, 2, {0xAA, 0xAA, 0xAA}},
}};
static_assert(kRectangles[0].x == 0 && kRectangles[0].y == 0 && kRectangles[0].width == kGridSize &&
              kRectangles[0].height == kGridSize);

// The length of [a0, a1) inside [b0, b1).
constexpr std::int64_t overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
  const std::int64_t lo = a0 > b0 ? a0 : b0;
  const std::int64_t hi = a1 < b1 ? a1 : b1;
  return hi > lo ? hi - lo : 0;
}

// numerator / denominator to the nearest whole number, an exact half to the even one.
std::uint8_t roundedToEven(std::uint64_t numerator, std::uint64_t denominator) {
  const std::uint64_t quotient = numerator / denominator;
  const std::uint64_t twice_rest = 2 * (numerator % denominator);
  const bool up = twice_rest > denominator || (twice_rest == denominator && quotient % 2 == 1);
  return static_cast<std::uint8_t>(quotient + (up ? 1 : 0));
}

}  // namespace

std::vector<std::uint8_t> programIconRgba(int size_px) {
  std::vector<std::uint8_t> rgba;
  if (size_px <= 0) return rgba;
  rgba.reserve(static_cast<std::size_t>(size_px) * static_cast<std::size_t>(size_px) * 4);
  // In units of 1/size_px of the grid, a pixel is kGridSize long and a rectangle's edges
  // are whole numbers: each coverage is a whole number out of kPixelArea, exactly.
  constexpr std::uint64_t kPixelArea = kGridSize * kGridSize;
  const std::int64_t n = size_px;
  for (std::int64_t py = 0; py < n; ++py) {
    for (std::int64_t px = 0; px < n; ++px) {
      // Each channel as numerator / denominator; a rectangle over it at coverage c of
      // kPixelArea makes it (value * (kPixelArea - c) + colour * c) / kPixelArea. With four
      // rectangles over the ground the denominator is at most 2^48, each numerator below 2^56.
      std::array<std::uint64_t, 3> value{};
      std::uint64_t denominator = 1;
      for (const Rectangle& r : kRectangles) {
        const auto cover = static_cast<std::uint64_t>(
            overlap(px * kGridSize, (px + 1) * kGridSize, r.x * n, (r.x + r.width) * n) *
            overlap(py * kGridSize, (py + 1) * kGridSize, r.y * n, (r.y + r.height) * n));
        if (cover == 0) continue;
        if (cover == kPixelArea) {
          for (int c = 0; c < 3; ++c) value[c] = r.rgb[c];
          denominator = 1;
          continue;
        }
        for (int c = 0; c < 3; ++c)
          value[c] = value[c] * (kPixelArea - cover) + r.rgb[c] * cover * denominator;
        denominator *= kPixelArea;
      }
      for (int c = 0; c < 3; ++c) rgba.push_back(roundedToEven(value[c], denominator));
      rgba.push_back(0xFF);
    }
  }
  return rgba;
}

std::string programIconSvg() {
  const std::string grid = std::to_string(kGridSize);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + grid + "\" height=\"" +
                    grid + "\" viewBox=\"0 0 " + grid + " " + grid + "\">\n";
  const auto attribute = [](const char* name, int value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
  };
  for (const Rectangle& r : kRectangles) {
    svg += "  <rect";
    // The ground is written as SVG's own default place, 0 0.
    if (r.x != 0 || r.y != 0) svg += attribute("x", r.x) + attribute("y", r.y);
    char fill[8];
    std::snprintf(fill, sizeof fill, "%02X%02X%02X", r.rgb[0], r.rgb[1], r.rgb[2]);
    svg +=
        attribute("width", r.width) + attribute("height", r.height) + " fill=\"#" + fill + "\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace graf::host

/*
 * Builds the sixteen-entry palette by scaling a constant table of red, green and blue levels to
 * bytes.
 */
#include "console/screen/palette.h"

#include <cstdint>

namespace graf::console {

namespace {
struct Levels {
  int r, g, b;
};
constexpr Levels kLevels[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
std::uint8_t scale(int level) {
  // Multiplying first keeps the integer division exact here: 21 gives 85, 42 gives 170.
  return static_cast<std::uint8_t>(level * 255 / 63);
}
}  // namespace

host::Palette graphicsPalette() {
  host::Palette palette{};
  for (int i = 0; i < 16; ++i) {
    palette[i] = {scale(kLevels[i].r), scale(kLevels[i].g), scale(kLevels[i].b)};
  }
  return palette;
}

}  // namespace graf::console

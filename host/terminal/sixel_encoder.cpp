/*
 * Chooses the place and whole-number scale of a frame on the terminal, and encodes the frame as a
 * sixel string. The scale from placePixels is what appendSixel enlarges by: it walks the image in
 * bands down to the last one touched and collects a bit mask per colour and column, which
 * appendRuns writes out. No cursor move is sent, so the cursor must already be at the image's
 * corner.
 */
#include "host/terminal/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace graf::host {
namespace {

constexpr int kBand = 6;

// Sixel colour levels run 0..100; adding 127 rounds to the nearest, so 128 gives 12927 / 255 = 50.
int percent(std::uint8_t level) {
  return (level * 100 + 127) / 255;
}

void appendNumber(int n, std::string& out) {
  out += std::to_string(n);
}

// One colour's sixels of a band, run-length coded; trailing empty columns are left out.
void appendRuns(const std::vector<std::uint8_t>& bits, std::string& out) {
  std::size_t end = bits.size();
  while (end > 0 && bits[end - 1] == 0) --end;
  for (std::size_t x = 0; x < end;) {
    std::size_t run = 1;
    while (x + run < end && bits[x + run] == bits[x]) ++run;
    // Six bits give 0..63, so the characters run from '?' (no pixel) to '~' (all six).
    const char sixel = static_cast<char>('?' + bits[x]);
    // A run of 3 costs three bytes either way; from 4 on, as in !4~, the coded form is shorter.
    if (run > 3) {
      out += '!';
      appendNumber(static_cast<int>(run), out);
      out += sixel;
    } else {
      out.append(run, sixel);
    }
    x += run;
  }
}

}  // namespace

PixelPlacement placePixels(CellSize cell, int rows, int columns,
                           std::optional<GraphicsLimit> limit) {
  PixelPlacement p;
  if (cell.width <= 0 || cell.height <= 0) return p;
  p.columns_needed = (kFrameWidthPx + cell.width - 1) / cell.width;
  p.rows_needed = (kFrameHeightPx + cell.height - 1) / cell.height + 1;
  const int width_px = columns * cell.width, height_px = (rows - 1) * cell.height;
  if (width_px <= 0 || height_px <= 0) return p;
  p.scale = std::min(width_px / kFrameWidthPx, height_px / kFrameHeightPx);
  // Here both quotients are at least 1, so a limit can lower the scale but not to 0; one too small
  // for a frame is ignored.
  if (limit && limit->holdsFrame()) {
    p.scale = std::min({p.scale, limit->width / kFrameWidthPx, limit->height / kFrameHeightPx});
  }
  if (p.scale <= 0) {
    p.scale = 0;
    return p;
  }
  // With 100 spare pixels and cells 8 wide, 50 / 8 + 1 puts the image at column 7.
  p.left = (width_px - kFrameWidthPx * p.scale) / 2 / cell.width + 1;
  p.top = (height_px - kFrameHeightPx * p.scale) / 2 / cell.height + 1;
  return p;
}

void appendSixel(const Frame& frame, const Palette& palette, int scale, const ChangedRows& rows,
                 std::string& out) {
  const int width = kFrameWidthPx * scale, height = kFrameHeightPx * scale;
  if (scale <= 0 || !rows.any()) return;
  const auto frameRow = [&](int y) { return y / scale; };
  const int bands = (height + kBand - 1) / kBand;
  // At scale 4, band 1 holds image rows 6..11, which come from frame rows 1 and 2.
  const auto touched = [&](int band) {
    const int top = band * kBand, end = std::min(top + kBand, height);
    return rows.anyIn(frameRow(top), frameRow(end - 1) + 1);
  };
  int last = bands - 1;
  while (last >= 0 && !touched(last)) --last;
  if (last < 0) return;

  std::vector<int> source_x(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) source_x[static_cast<std::size_t>(x)] = x / scale;

  // Pixel aspect 1:1, unset pixels unchanged; raster attributes give the size sent.
  out += "\x1bP9;1q\"1;1;";
  appendNumber(width, out);
  out += ';';
  appendNumber(std::min(height, (last + 1) * kBand), out);
  for (int c = 0; c < 16; ++c) {
    const Rgb rgb = palette[static_cast<std::size_t>(c)];
    out += '#';
    appendNumber(c, out);
    out += ";2;";
    appendNumber(percent(rgb.r), out);
    out += ';';
    appendNumber(percent(rgb.g), out);
    out += ';';
    appendNumber(percent(rgb.b), out);
  }
  std::array<std::vector<std::uint8_t>, 16> bits;
  for (auto& b : bits) b.resize(static_cast<std::size_t>(width));
  for (int band = 0; band <= last; ++band) {
    // A skipped band still needs its step down, or the later bands would be drawn too high.
    if (band > 0) out += '-';
    if (!touched(band)) continue;
    for (auto& b : bits) std::fill(b.begin(), b.end(), 0);
    std::array<bool, 16> used{};
    const int top = band * kBand;
    // Bit k is the band's row k from the top; the last band may have fewer than six.
    for (int k = 0; k < kBand && top + k < height; ++k) {
      const std::uint8_t* row = frame.data() + frameRow(top + k) * kFrameWidthPx;
      for (int x = 0; x < width; ++x) {
        const int c = row[source_x[static_cast<std::size_t>(x)]] & 15;
        bits[static_cast<std::size_t>(c)][static_cast<std::size_t>(x)] |=
            static_cast<std::uint8_t>(1 << k);
        used[static_cast<std::size_t>(c)] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[static_cast<std::size_t>(c)]) continue;
      if (!first) out += '$';  // back to the band's left edge for the next colour
      first = false;
      out += '#';
      appendNumber(c, out);
      appendRuns(bits[static_cast<std::size_t>(c)], out);
    }
  }
  out += "\x1b\\";
}

}  // namespace graf::host

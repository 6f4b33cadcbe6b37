/*
 * Reads a row of text back from the pixels of a frame: the bits of a cell form a bitmap, which is
 * looked up among the font's glyphs in a map built on first use. Any nonzero pixel counts as ink,
 * whatever its value, and a bitmap that no glyph has reads as a space.
 */
#include "console/screen/screen_text.h"

#include <array>
#include <map>

#include "console/screen/font.h"
#include "console/screen/screen.h"

namespace graf::console {

namespace {

using GlyphBits = std::array<std::uint8_t, kGlyphHeightPx>;

const std::map<GlyphBits, char>& glyphCodes() {
  static const std::map<GlyphBits, char> codes = [] {
    std::map<GlyphBits, char> m;
    // Printable ASCII first, so that a shape shared with another code reads as ASCII.
    for (int c = 32; c < 127; ++c) m.emplace(kFontCp437[c], static_cast<char>(c));
    // emplace leaves an existing key alone, so 32 to 126 change nothing here.
    for (int c = 1; c < 256; ++c) m.emplace(kFontCp437[c], static_cast<char>(c));
    return m;
  }();
  return codes;
}

}  // namespace

std::string screenRowText(const host::Frame& frame, int row) {
  std::string text;
  text.reserve(kTextColumns);
  for (int column = 1; column <= kTextColumns; ++column) {
    GlyphBits bits{};
    for (int y = 0; y < kCellHeightPx; ++y) {
      const std::size_t start = static_cast<std::size_t>(
          ((row - 1) * kCellHeightPx + y) * host::kFrameWidthPx + (column - 1) * kCellWidthPx);
      for (int x = 0; x < kCellWidthPx; ++x) {
        // Bit 7 is the leftmost pixel: x = 2 sets 0x20.
        if (frame[start + static_cast<std::size_t>(x)] != 0) bits[y] |= 0x80 >> x;
      }
    }
    const auto it = glyphCodes().find(bits);
    text += it == glyphCodes().end() ? ' ' : it->second;
  }
  return text;
}

}  // namespace graf::console

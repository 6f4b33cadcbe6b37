#include "host/text/font.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace graf::host {
namespace {

using Glyph = std::array<std::uint8_t, 16>;

const Glyph& glyph(int code) {
  return kFontCp437[static_cast<std::size_t>(code)];
}

// Rows whose pixel in the given column (0 = leftmost) is set.
std::vector<int> rowsInkedAtColumn(const Glyph& g, int column) {
  std::vector<int> rows;
  for (int row = 0; row < kCellHeightPx; ++row) {
    if (g[static_cast<std::size_t>(row)] & (0x80 >> column)) rows.push_back(row);
  }
  return rows;
}

TEST(FontCp437, PrintableCodesHaveDistinctGlyphs) {
  // Screen text is read back by glyph match, so no two printable codes may look alike.
  std::map<Glyph, int> first_code;
  for (int code = 33; code <= 254; ++code) {
    auto [it, inserted] = first_code.emplace(glyph(code), code);
    EXPECT_TRUE(inserted) << "code " << code << " looks like code " << it->second;
  }
}

TEST(FontCp437, ControlSymbolsAreDrawnAndDistinct) {
  std::map<Glyph, int> first_code;
  for (int code : {1, 2, 3, 8, 13, 24, 25, 26, 27, 30, 31, 127}) {
    EXPECT_NE(glyph(code), Glyph{}) << code;
    auto [it, inserted] = first_code.emplace(glyph(code), code);
    EXPECT_TRUE(inserted) << "code " << code << " looks like code " << it->second;
  }
}

TEST(FontCp437, BlankCodesAreEmpty) {
  for (int code : {0, 32, 255}) EXPECT_EQ(glyph(code), Glyph{}) << code;
}

TEST(FontCp437, BlocksFillTheirPartOfTheCell) {
  for (int row = 0; row < kCellHeightPx; ++row) {
    EXPECT_EQ(glyph(219)[static_cast<std::size_t>(row)], 0xFF) << "full block row " << row;
    EXPECT_EQ(glyph(220)[static_cast<std::size_t>(row)], row < 8 ? 0x00 : 0xFF)
        << "lower half row " << row;
  }
}

TEST(FontCp437, BannerFrameJoinsAtCellEdges) {
  // The banner's double frame must look unbroken: strokes leaving one cell enter the next.
  const struct {
    int left, right;
  } across[] = {{0xC9, 0xCD}, {0xCD, 0xCD}, {0xCD, 0xBB}, {0xC8, 0xCD}, {0xCD, 0xBC}};
  for (const auto& c : across) {
    auto leaving = rowsInkedAtColumn(glyph(c.left), 7);
    EXPECT_FALSE(leaving.empty()) << c.left;
    EXPECT_EQ(leaving, rowsInkedAtColumn(glyph(c.right), 0)) << c.left << " -> " << c.right;
  }
  const struct {
    int top, bottom;
  } down[] = {{0xC9, 0xBA}, {0xBB, 0xBA}, {0xBA, 0xBA}, {0xBA, 0xC8}, {0xBA, 0xBC}};
  for (const auto& c : down) {
    const std::uint8_t leaving = glyph(c.top)[15];
    EXPECT_NE(leaving, 0) << c.top;
    EXPECT_EQ(leaving, glyph(c.bottom)[0]) << c.top << " over " << c.bottom;
  }
  // The frame's outer edges stay inside the cell: nothing leaks above the top line.
  EXPECT_EQ(glyph(0xC9)[0], 0);
  EXPECT_EQ(glyph(0xCD)[0], 0);
  EXPECT_EQ(glyph(0xC8)[15], 0);
}

}  // namespace
}  // namespace graf::host

/*
 * Checks the way a frame of palette numbers reaches a window. packPalette turns the palette into a
 * table of 32-bit pixels, and expandRows looks a band of rows up in it. ChangedRows keeps which
 * rows were touched, and PresentPacing decides when they are due. Taking them hands the rows over,
 * leaves nothing pending and starts the next refresh period. Every time is passed in as a number,
 * so no test sleeps.
 */
#include "host/frame/presentation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace graf::host {
namespace {

TEST(Presentation, PacksThePaletteForEachPixelLayout) {
  Palette palette{};
  palette[4] = {170, 0, 0};
  palette[14] = {255, 255, 85};
  const auto argb = packPalette(palette, PixelLayout::kArgbWord);
  EXPECT_EQ(argb[4], 0xFFAA0000u);
  EXPECT_EQ(argb[14], 0xFFFFFF55u);
  EXPECT_EQ(argb[0], 0xFF000000u);
  const auto rgba = packPalette(palette, PixelLayout::kRgbaBytes);
  // This layout fixes the order of the bytes in memory, so it is compared byte by byte: the value
  // of the whole word would differ with the machine's byte order.
  std::uint8_t bytes[4];
  std::memcpy(bytes, &rgba[14], 4);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{255, 255, 85, 255}));
}

TEST(Presentation, ExpandsOnlyTheRowsAskedForThroughThePalette) {
  Frame frame{};
  frame[10 * kFrameWidthPx + 3] = 4;
  frame[11 * kFrameWidthPx + 639] = 0x1E;  // the high bits are not a colour
  Palette palette{};
  palette[4] = {170, 0, 0};
  palette[14] = {255, 255, 85};
  // 16 bytes wider than the 2560 a row of pixels needs, so a writer that ignores the pitch puts
  // row 11 in the wrong place. The 0xEE filling shows which bytes were left alone.
  const int pitch_bytes = kFrameWidthPx * 4 + 16;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch_bytes) * 2, 0xEE);
  // The end row is exclusive, so this writes rows 10 and 11, and the output begins with row 10,
  // not with the frame's row 0.
  expandRows(frame, packPalette(palette, PixelLayout::kArgbWord), 10, 12, out.data(), pitch_bytes);
  auto at = [&](int row, int x) {
    std::uint32_t v;
    std::memcpy(&v, out.data() + row * pitch_bytes + x * 4, 4);
    return v;
  };
  EXPECT_EQ(at(0, 3), 0xFFAA0000u);
  EXPECT_EQ(at(0, 2), 0xFF000000u);
  // 0x1E keeps its low four bits, 14, and so takes palette[14].
  EXPECT_EQ(at(1, 639), 0xFFFFFF55u);
  EXPECT_EQ(out[kFrameWidthPx * 4], 0xEE) << "the padding of a row is left alone";
}

TEST(Presentation, ChangedRowsGiveTheirBand) {
  ChangedRows rows;
  EXPECT_FALSE(rows.any());
  EXPECT_EQ(rows.top(), 0);
  EXPECT_EQ(rows.end(), 0);
  rows.add(32, 48);
  rows.add(470, 900);  // clipped to the frame
  rows.add(-5, 2);
  EXPECT_EQ(rows.top(), 0);
  EXPECT_EQ(rows.end(), kFrameHeightPx);
  EXPECT_TRUE(rows.anyIn(40, 41));
  // top() and end() are only the outer bounds, here 0 and 480. The rows between the added bands
  // still count as unchanged.
  EXPECT_FALSE(rows.anyIn(48, 470));
  EXPECT_TRUE(rows.test(1));
  EXPECT_FALSE(rows.test(2));
}

TEST(Presentation, PresentsAtMostOncePerRefreshAndOnlyWhatChanged) {
  using std::chrono::milliseconds;
  PresentPacing pacing;
  pacing.setRefreshPeriod(milliseconds(16));
  EXPECT_FALSE(pacing.due(milliseconds(100))) << "nothing to show";
  pacing.changed(16, 32);
  EXPECT_TRUE(pacing.due(milliseconds(100)));
  const ChangedRows sent = pacing.take(milliseconds(100));
  EXPECT_EQ(sent.top(), 16);
  EXPECT_EQ(sent.end(), 32);
  EXPECT_FALSE(pacing.pending());
  pacing.changed(0, 16);
  EXPECT_FALSE(pacing.due(milliseconds(110))) << "within the refresh period";
  EXPECT_TRUE(pacing.pending()) << "but shown before the program waits";
  // The period is over at exactly 100 + 16 ms. Asking due() presents nothing, so the count below
  // is still the one take().
  EXPECT_TRUE(pacing.due(milliseconds(116)));
  EXPECT_EQ(pacing.presentCount(), 1);
}

TEST(Presentation, AFrameAfterAQuietPeriodWaitsOnlyForTheWaitABurstForItsPeriod) {
  using std::chrono::milliseconds;
  PresentPacing pacing;
  pacing.setRefreshPeriod(milliseconds(16));
  pacing.take(milliseconds(0));
  // An echo a second later: half drawn at the first statement check, so not shown from
  // there, but at once when the program waits.
  pacing.changed(0, 16);
  EXPECT_FALSE(pacing.dueWhileBusy(milliseconds(1000)));
  EXPECT_FALSE(pacing.dueWhileBusy(milliseconds(1001)));
  EXPECT_TRUE(pacing.due(milliseconds(1001)));
  pacing.take(milliseconds(1001));
  // A burst that never waits: once its frame has been changed for a whole period.
  pacing.changed(0, 480);
  // changed() is given no time, so the wait runs from the first busy check that sees the change:
  // 1005 + 16 = 1021, not 16 ms after the take at 1001.
  EXPECT_FALSE(pacing.dueWhileBusy(milliseconds(1005)));
  EXPECT_FALSE(pacing.dueWhileBusy(milliseconds(1020)));
  EXPECT_TRUE(pacing.dueWhileBusy(milliseconds(1021)));
  pacing.take(milliseconds(1021));
  pacing.changed(0, 480);
  EXPECT_FALSE(pacing.dueWhileBusy(milliseconds(1022)));
  EXPECT_TRUE(pacing.dueWhileBusy(milliseconds(1038)));
  // A window's first frame still comes after its grace.
  PresentPacing first;
  first.setRefreshPeriod(milliseconds(16));
  first.changedAll();
  // While the program is busy the first frame is due at 500 + 4 = 504 ms, without waiting out a 16
  // ms period.
  first.awaitFirstFrame(milliseconds(500), milliseconds(4));
  EXPECT_FALSE(first.dueWhileBusy(milliseconds(503)));
  EXPECT_TRUE(first.dueWhileBusy(milliseconds(504)));
}

}  // namespace
}  // namespace graf::host

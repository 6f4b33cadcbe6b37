/*
 * Checks the sixel encoder in two ways: against exact strings for small frames, and by drawing its
 * output back into pixels with a decoder kept here. The decoder leaves undrawn pixels as they
 * were, so that a partial update can be told from a full one; the chart it is tried on comes from
 * a run of the program. The placement test needs no frame: it works from cell size, window and
 * limit alone.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "host/terminal/sixel_encoder.h"
#include "support/program_run.h"

namespace graf {
namespace {

using host::CellSize;
using host::ChangedRows;
using host::Frame;
using host::Palette;

// Black but for two colours, so that the colour registers read plainly.
Palette twoColours() {
  // Sixel registers take percentages, so 255 becomes 100 and 170 becomes 67 (66.7 rounded) in
  // kTwoColourRegisters.
  Palette p{};
  p[1] = {255, 0, 0};
  p[2] = {0, 170, 0};
  return p;
}

const std::string kTwoColourRegisters =
    "#0;2;0;0;0#1;2;100;0;0#2;2;0;67;0#3;2;0;0;0#4;2;0;0;0#5;2;0;0;0#6;2;0;0;0#7;2;0;0;0"
    "#8;2;0;0;0#9;2;0;0;0#10;2;0;0;0#11;2;0;0;0#12;2;0;0;0#13;2;0;0;0#14;2;0;0;0#15;2;0;0;0";

// A decoder of what the encoder writes, to draw an image back: colour numbers, with what
// the image does not set left as `canvas` held it.
struct Decoded {
  // The caller sets the size and gives pixels width * height entries before decoding; the decoder
  // checks the size but does not set it.
  int width = 0, height = 0;
  std::vector<int> pixels;
  Palette registers{};
};

// Returns void because gtest's ASSERT macros need that; a failed one leaves only this function and
// the caller goes on.
void decodeSixel(const std::string& s, Decoded& image) {
  ASSERT_EQ(s.rfind("\x1bP9;1q", 0), 0u);
  ASSERT_EQ(s.substr(s.size() - 2), "\x1b\\");
  std::size_t i = 6;
  const auto number = [&] {
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
      n = n * 10 + (s[i++] - '0');
    return n;
  };
  int x = 0, band = 0, colour = 0;
  // A data byte less '?' is six bits of one column, the lowest bit the top row: '{' is 60, rows 2
  // to 5 of the band. x moves on even for '?', which draws nothing.
  const auto put = [&](char sixel, int count) {
    for (int k = 0; k < count; ++k, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        const int y = band * 6 + bit;
        if (((sixel - '?') >> bit & 1) && x < image.width && y < image.height) {
          image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
        }
      }
    }
  };
  while (i < s.size() - 2) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      number();
      ++i;
      number();
      ++i;
      EXPECT_EQ(number(), image.width);
      ++i;
      // The height ends with the last band sent, so it may be less than the frame's: a change in
      // row 0 alone gives 6.
      EXPECT_LE(number(), image.height);
    } else if (c == '#') {
      ++i;
      colour = number();
      if (s[i] == ';') {
        ++i;
        EXPECT_EQ(number(), 2);
        ++i;
        const int r = number();
        ++i;
        const int g = number();
        ++i;
        const int b = number();
        // Percent back to 0..255, rounded down: 67 gives 170.
        image.registers[static_cast<std::size_t>(colour)] = {
            static_cast<std::uint8_t>(r * 255 / 100), static_cast<std::uint8_t>(g * 255 / 100),
            static_cast<std::uint8_t>(b * 255 / 100)};
      }
    } else if (c == '!') {
      ++i;
      // Read in a statement of its own: this and s[i++] both move i, and the order of evaluating
      // arguments is not fixed.
      const int count = number();
      put(s[i++], count);
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else {
      ASSERT_TRUE(c >= '?' && c <= '~') << "byte " << i << ": " << int(c);
      put(c, 1);
      ++i;
    }
  }
}

// end is one past the last row: (0, 6) touches only the first band.
ChangedRows rowsOf(int top, int end) {
  ChangedRows rows;
  rows.add(top, end);
  return rows;
}

TEST(SixelEncoder, RegionsToTheExactString) {
  const struct {
    std::string name;
    // In the three-colour case black's column 2 lacks rows 0 and 1 ('{', 60) and its column 3
    // lacks row 5 ('^', 31). Red then draws 'B' (3) after two blanks and green '_' (32) after
    // three; blanks after a colour's last pixel are not sent.
    std::vector<std::pair<int, int>> red, green;  // pixels (x, y) in colours 1 and 2
    int scale;
    // Row 13 lies in band 13 / 6 = 2, so two '-' come first and the height is 18.
    ChangedRows rows;
    std::string image;  // after the colour registers; empty: nothing is sent
  } cases[] = {
      {"a black band", {}, {}, 1, rowsOf(0, 2), "\"1;1;640;6" + kTwoColourRegisters + "#0!640~"},
      {"three colours in one band",
       {{2, 0}, {2, 1}},
       {{3, 5}},
       1,
       rowsOf(0, 6),
       "\"1;1;640;6" + kTwoColourRegisters + "#0~~{^!636~$#1??B$#2???_"},
      {"the bands before the changed one are skipped",
       {},
       {},
       1,
       rowsOf(13, 14),
       "\"1;1;640;18" + kTwoColourRegisters + "--#0!640~"},
      {"a change in two bands sends both",
       {{0, 5}},
       {},
       1,
       rowsOf(5, 7),
       "\"1;1;640;12" + kTwoColourRegisters + "#0^!639~$#1_-#0!640~"},
      {"scale 2 makes each pixel a square of four",
       {{2, 0}},
       {{1, 0}},
       2,
       rowsOf(0, 1),
       "\"1;1;1280;6" + kTwoColourRegisters + "#0~~!4{!1274~$#1!4?BB$#2??BB"},
      {"nothing changed", {}, {}, 1, ChangedRows{}, ""},
  };
  for (const auto& c : cases) {
    Frame frame{};
    for (const auto& [x, y] : c.red) frame[static_cast<std::size_t>(y * 640 + x)] = 1;
    for (const auto& [x, y] : c.green) frame[static_cast<std::size_t>(y * 640 + x)] = 2;
    std::string out;
    host::appendSixel(frame, twoColours(), c.scale, c.rows, out);
    const std::string expected = c.image.empty() ? "" : "\x1bP9;1q" + c.image + "\x1b\\";
    EXPECT_EQ(out, expected) << c.name;
  }
}

// The frame at the worked example's chart.
Frame chartFrame(Palette& palette) {
  testing::ProgramRun r;
  Frame frame{};
  r.thenType("x1\r3\rjedna\rdva\rtri\r10\r20\r5\r").thenDo([&](auto& k) {
    frame = r.h.screen().frame();
    palette = r.h.screen().palette();
    k.closeWindow();
  });
  // The step above fills frame and palette by reference, so they are read only after this.
  r.run();
  return frame;
}

TEST(SixelEncoder, AChartDecodesBackToItsPixels) {
  Palette palette{};
  const Frame chart = chartFrame(palette);
  for (const int scale : {1, 2, 3}) {
    Decoded image;
    image.width = 640 * scale;
    image.height = 480 * scale;
    // No colour is -1, so a pixel the encoder fails to draw counts as wrong.
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), -1);
    ChangedRows all;
    all.addAll();
    std::string out;
    host::appendSixel(chart, palette, scale, all, out);
    decodeSixel(out, image);
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // Maps an output pixel back to the one it enlarges: at scale 3, y = 4 gives 4 * 480 / 1440
        // = 1.
        const int want =
            chart[static_cast<std::size_t>(y * 480 / image.height * 640 + x * 640 / image.width)];
        wrong += image.pixels[static_cast<std::size_t>(y * image.width + x)] != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
    for (int c = 0; c < 16; ++c) {
      const auto want = palette[static_cast<std::size_t>(c)];
      const auto got = image.registers[static_cast<std::size_t>(c)];
      // Rounding to a percent loses at most 1.275 and the decoder's rounding down less than 1, so
      // a channel is off by 2 at most and the three by 6.
      EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 6)
          << "register " << c;
    }
  }
  // A change in the bars' rows redraws their bands and leaves the rest as it was.
  Frame changed = chart;
  for (int x = 0; x < 640; ++x) changed[static_cast<std::size_t>(300 * 640 + x)] = 15;
  Decoded image;
  image.width = 640;
  image.height = 480;
  image.pixels.assign(640 * 480, -1);
  std::string out;
  host::appendSixel(changed, palette, 1, rowsOf(300, 301), out);
  decodeSixel(out, image);
  for (int y = 0; y < 480; ++y) {
    // Integer division finds the band's first row, so rows 300 to 305 are sent and the others must
    // keep their -1.
    const bool sent = y >= 300 / 6 * 6 && y < 300 / 6 * 6 + 6;
    const int want = sent ? changed[static_cast<std::size_t>(y * 640 + 7)] : -1;
    EXPECT_EQ(image.pixels[static_cast<std::size_t>(y * 640 + 7)], want) << "row " << y;
  }
}

TEST(SixelPlacement, TheLargestWholeScaleThatFitsCentredAboveTheLastRow) {
  using host::GraphicsLimit;
  using host::PixelPlacement;
  using host::placePixels;
  const struct {
    std::string name;
    CellSize cell;
    int rows, columns;
    // In order: the scale (0 when none fits), the 1-based row and column, then the rows and
    // columns that scale 1 needs. For 10x20 cells at 80x31 those are 480 / 20 + 1 = 25, counting
    // the last row, and 640 / 10 = 64. Centring gives row (30 - 24) / 2 + 1 = 4 and column (80 -
    // 64) / 2 + 1 = 9.
    PixelPlacement placed;
    std::optional<GraphicsLimit> limit = std::nullopt;
  } cases[] = {
      // 720 x 437 pixels above the last row: not even scale 1 fits; 27 rows would.
      {"9x19 cells at 80x24", {9, 19}, 24, 80, {0, 1, 1, 27, 72}},
      {"9x19 cells at 80x27", {9, 19}, 27, 80, {1, 1, 5, 27, 72}},
      {"10x20 cells at 80x31", {10, 20}, 31, 80, {1, 4, 9, 25, 64}},
      {"10x20 cells at 80x24: 460 pixels high", {10, 20}, 24, 80, {0, 1, 1, 25, 64}},
      {"8x16 cells at 80x31, as before", {8, 16}, 31, 80, {1, 1, 1, 31, 80}},
      {"8x16 cells at 80x30 need a row more", {8, 16}, 30, 80, {0, 1, 1, 31, 80}},
      {"8x16 cells at 160x61: scale 2", {8, 16}, 61, 160, {2, 1, 1, 31, 80}},
      {"8x16 cells at 200x70: scale 2, centred", {8, 16}, 70, 200, {2, 5, 21, 31, 80}},
      {"6x13 cells at 120x40", {6, 13}, 40, 120, {1, 2, 7, 38, 107}},
      // xterm's default limit: 1000x988 takes scale 1 where the window takes 2, centred.
      {"8x16 cells at 160x61 within 1000x988",
       {8, 16},
       61,
       160,
       {1, 16, 41, 31, 80},
       GraphicsLimit{1000, 988}},
      {"6x13 cells at 220x76 within 1000x988",
       {6, 13},
       76,
       220,
       {1, 20, 57, 38, 107},
       GraphicsLimit{1000, 988}},
      {"8x16 cells at 200x70 within 1920x1080",
       {8, 16},
       70,
       200,
       {2, 5, 21, 31, 80},
       GraphicsLimit{1920, 1080}},
      // A limit too small for the frame is no limit here: the screen chooses cells then.
      {"8x16 cells at 160x61 within 600x400",
       {8, 16},
       61,
       160,
       {2, 1, 1, 31, 80},
       GraphicsLimit{600, 400}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placePixels(c.cell, c.rows, c.columns, c.limit), c.placed) << c.name;
  }
}

}  // namespace
}  // namespace graf

/*
 * Draws text and filled boxes into an in-memory frame of one byte per pixel and tells the display
 * which pixel rows changed. PrintText, PrintSpaces and tabs go through PutChar, which acts on
 * control codes, wraps full rows, draws the glyph and feeds the echo. Text and boxes share the
 * current colour, while the cursor serves text alone. SetGraphicsMode opens the display on the
 * frame and palette, and restoreDisplay closes it.
 */
#include "console/screen/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/errors/errors.h"
#include "console/screen/palette.h"
#include "host/text/font.h"

namespace graf::console {

namespace {

constexpr int kGraphicsMode = 12;
constexpr int kWidth = host::kFrameWidthPx;
constexpr int kHeight = host::kFrameHeightPx;

// A box corner in pixels: nearest, ties to even. A corner beyond the 16-bit range is
// clipped with the rest of the box rather than wrapped, which would turn a bar that
// leaves the screen downward into one that points up.
int boxCoordinate(float value) {
  const double rounded = std::nearbyint(static_cast<double>(value));
  // Written as a negated range test so that a NaN, which fails both comparisons, also ends in the
  // overflow error instead of reaching the cast.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) raiseError(kOverflow);
  return static_cast<int>(rounded);
}

}  // namespace

Screen::Screen(host::Display& display) : display_(display) {}

void Screen::SetGraphicsMode(int mode) {
  // Asking again for the active mode keeps the picture, cursor and colour.
  if (graphics_ && mode == kGraphicsMode) return;
  if (mode != kGraphicsMode) raiseError(kIllegalFunctionCall);
  frame_.fill(0);
  palette_ = graphicsPalette();
  if (!display_.open(frame_, palette_)) raiseError(kIllegalFunctionCall);
  graphics_ = true;
  row_ = 1;
  column_ = 1;
  colour_ = 15;
  changedAll();
}

void Screen::restoreDisplay() {
  if (!graphics_) return;
  // Cleared before the close, so a repeated call does nothing.
  graphics_ = false;
  display_.close();
}

void Screen::ClearScreen() {
  frame_.fill(0);
  row_ = 1;
  column_ = 1;
  changedAll();
}

void Screen::SetTextColor(int colour) {
  if (colour < 0 || colour > 15) raiseError(kIllegalFunctionCall);
  colour_ = colour;
}

void Screen::MoveCursor(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    raiseError(kIllegalFunctionCall);
  }
  row_ = row;
  column_ = column;
}

void Screen::PutChar(std::uint8_t ch) {
  switch (ch) {
    case 7:
      if (bell_) bell_();
      return;
    case 9:
      // Always prints at least one blank, then stops at columns 9, 17 and so on up to 81; from 81
      // the first blank wraps, and the tab ends at column 9 of the next row.
      do PutChar(' ');
      while ((column_ - 1) % 8 != 0);
      return;
    case 10:
    case 13:
      if (echo_) echo_(ch);
      NewLine();
      return;
    case 11:
      row_ = 1;
      column_ = 1;
      return;
    case 12:
      // Unlike ClearScreen, this leaves row 30 as it is.
      std::memset(frame_.data(), 0, static_cast<std::size_t>(kWindowRows * kCellHeightPx * kWidth));
      row_ = 1;
      column_ = 1;
      changed(0, kWindowRows * kCellHeightPx);
      return;
    case 28:
      if (column_ < kTextColumns) {
        ++column_;
      } else if (row_ <= 28) {
        ++row_;
        column_ = 1;
      }
      return;
    case 29:
      if (column_ > kTextColumns) {
        column_ = kTextColumns;
      } else if (column_ > 1) {
        --column_;
      } else if (row_ >= 2 && row_ <= kWindowRows) {
        --row_;
        column_ = kTextColumns;
      }
      return;
    case 30:
      if (row_ >= 2 && row_ <= kWindowRows) --row_;
      return;
    case 31:
      if (row_ <= 28) ++row_;
      return;
    default:
      break;
  }
  // The wrap waits for the next glyph, so filling the last cell of row 29 does not scroll yet.
  // This line break is not echoed.
  if (column_ > kTextColumns) NewLine();
  drawGlyph(row_, column_, ch);
  if (echo_) echo_(ch);
  ++column_;
}

void Screen::NewLine() {
  // Row 30 counts too: a line break there scrolls the window and puts the cursor on row 29.
  if (row_ >= kWindowRows) {
    scrollWindow();
    row_ = kWindowRows;
  } else {
    ++row_;
  }
  column_ = 1;
}

void Screen::scrollWindow() {
  const std::size_t row_bytes = static_cast<std::size_t>(kCellHeightPx * kWidth);
  // Source and destination overlap, hence memmove.
  std::memmove(frame_.data(), frame_.data() + row_bytes, (kWindowRows - 1) * row_bytes);
  std::memset(frame_.data() + (kWindowRows - 1) * row_bytes, 0, row_bytes);
  changed(0, kWindowRows * kCellHeightPx);
}

void Screen::PrintText(std::string_view text, bool ending) {
  const int length = static_cast<int>(text.size());
  const int room = std::max(0, kTextColumns + 1 - column_);
  // Text that does not fit the rest of the row starts on a new one: at column 75 there is room for
  // 6 characters, so 7 move down. From column 1, longer text wraps in PutChar.
  if (length > room && column_ != 1) NewLine();
  for (const char c : text) PutChar(static_cast<std::uint8_t>(c));
  if (ending) NewLine();
}

void Screen::PrintSpaces(int count) {
  // Whole rows drop out: 85 prints 5 blanks, 80 prints none.
  for (int n = std::max(0, count) % kTextColumns; n > 0; --n) PutChar(' ');
}

void Screen::FillBox(float x1, float y1, float x2, float y2, int colour) {
  const int ax = boxCoordinate(x1), ay = boxCoordinate(y1);
  const int bx = boxCoordinate(x2), by = boxCoordinate(y2);
  // Only -1 means the text colour; otherwise the low byte counts, capped at 15, so 256 gives 0 and
  // 20 gives 15.
  int c = colour == -1 ? colour_ : (colour & 0xFF);
  if (c > 15) c = 15;
  const int xl = std::min(ax, bx), xh = std::max(ax, bx);
  const int yl = std::min(ay, by), yh = std::max(ay, by);
  if (xh < 0 || xl > kWidth - 1 || yh < 0 || yl > kHeight - 1) return;
  const int x0 = std::max(xl, 0), x1c = std::min(xh, kWidth - 1);
  const int y0 = std::max(yl, 0), y1c = std::min(yh, kHeight - 1);
  const std::size_t width = static_cast<std::size_t>(x1c - x0 + 1);
  if (width == kWidth) {
    // Full rows lie end to end in the frame: one fill for the whole box.
    std::memset(frame_.data() + y0 * kWidth, c, width * static_cast<std::size_t>(y1c - y0 + 1));
  } else {
    for (int y = y0; y <= y1c; ++y) std::memset(frame_.data() + y * kWidth + x0, c, width);
  }
  changed(y0, y1c + 1);
}

template <typename PixelOp>
void Screen::forEachGlyphPixel(int row, int column, std::uint8_t ch, PixelOp op) {
  // Row and column are not checked here, so they must lie within the grid; column 81 has to be
  // wrapped first.
  const auto& glyph = host::kFontCp437[ch];
  std::uint8_t* cell =
      frame_.data() + (row - 1) * kCellHeightPx * kWidth + (column - 1) * kCellWidthPx;
  for (int y = 0; y < kCellHeightPx; ++y, cell += kWidth) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
    for (int x = 0; x < kCellWidthPx; ++x) op(cell[x], (bits & (0x80 >> x)) != 0);
  }
  changed((row - 1) * kCellHeightPx, row * kCellHeightPx);
}

void Screen::drawGlyph(int row, int column, std::uint8_t ch) {
  const auto colour = static_cast<std::uint8_t>(colour_);
  forEachGlyphPixel(row, column, ch,
                    [colour](std::uint8_t& pixel, bool lit) { pixel = lit ? colour : 0; });
}

// Both drawings need the same text colour, or the second does not undo the first.
void Screen::xorGlyph(int row, int column, std::uint8_t ch) {
  const auto colour = static_cast<std::uint8_t>(colour_);
  forEachGlyphPixel(row, column, ch, [colour](std::uint8_t& pixel, bool lit) {
    if (lit) pixel ^= colour;
  });
}

}  // namespace graf::console

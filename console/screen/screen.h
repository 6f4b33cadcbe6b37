#pragma once

// The graphics screen: a 640x480 frame of colour numbers with an 80x30 text grid over
// it, a cursor and a text colour. One instance for the whole program.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "host/host.h"
#include "host/text/text_grid.h"

namespace graf::console {

using host::kCellHeightPx;
using host::kCellWidthPx;
using host::kTextColumns;
using host::kTextRows;
constexpr int kWindowRows = 29;  // rows 1..29 scroll; row 30 stays

class Screen {
 public:
  explicit Screen(host::Display& display);

  void SetGraphicsMode(int mode);
  void ClearScreen();
  void SetTextColor(int colour);
  void MoveCursor(int row, int column);
  void PutChar(std::uint8_t ch);
  void NewLine();
  void PrintText(std::string_view text, bool ending);
  void PrintSpaces(int count);
  void FillBox(float x1, float y1, float x2, float y2, int colour);

  // Puts the host's display back as it was before the graphics mode.
  void restoreDisplay();

  // Code 7 rings through this; the console routes it to its Beep.
  void setBellHandler(std::function<void()> bell) { bell_ = std::move(bell); }
  // Every character printed (not the editor's cursor) is also handed here while set.
  void setEchoSink(std::function<void(std::uint8_t)> echo) { echo_ = std::move(echo); }

  // The visible cursor of line input: exclusive-or of a glyph in the text colour, so
  // that drawing it twice leaves the cell as it was.
  void xorGlyph(int row, int column, std::uint8_t ch);
  // Tells the display where that cursor is painted (nothing: no longer).
  void showCursor(std::optional<host::TextCursor> cursor) { display_.showCursor(cursor); }

  bool inGraphicsMode() const { return graphics_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  int textColor() const { return colour_; }
  const host::Frame& frame() const { return frame_; }
  const host::Palette& palette() const { return palette_; }

 private:
  // Calls op(pixel, lit) for the 128 pixels of a cell and the glyph's bits.
  template <typename PixelOp>
  void forEachGlyphPixel(int row, int column, std::uint8_t ch, PixelOp op);
  void drawGlyph(int row, int column, std::uint8_t ch);
  void scrollWindow();
  // Pixel rows top_px..end_px-1 were drawn.
  void changed(int top_px, int end_px) { display_.markChanged(top_px, end_px); }
  void changedAll() { changed(0, host::kFrameHeightPx); }

  host::Display& display_;
  host::Frame frame_{};
  host::Palette palette_{};
  bool graphics_ = false;
  int row_ = 1;
  int column_ = 1;  // 81: the row is full and the next character wraps first
  int colour_ = 15;
  std::function<void()> bell_;
  std::function<void(std::uint8_t)> echo_;
};

}  // namespace graf::console

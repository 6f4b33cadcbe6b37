#pragma once

// The cells as terminal output: only the cells that differ from those last sent, with the
// cheapest cursor move and no colour command that repeats the one in force.

#include <string>

#include "host/host.h"
#include "host/terminal/cell_decomposition.h"
#include "host/terminal/terminal_profile.h"

namespace graf::host {

// What the terminal can show: 24-bit colour, the 256-colour table, the 16 standard
// colours, or no colour at all (then a lit background is drawn in reverse video).
enum class ColourDepth { kTrueColour, k256, k16, kNone };

// The 256-colour table's entry nearest to `rgb` (from its cube and grey ramp, never the
// 16 that a user may have changed).
int nearest256(Rgb rgb);
// The standard colour 0..15 (0..7 normal, 8..15 bright) for a palette index 0..15.
int standardColour(int palette_index);
// The character as ASCII: box drawing as + - |, ASCII as itself, anything else as ?.
char asciiForm(char32_t ch);

class CellWriter {
 public:
  // `back_colour_erase`: the terminal fills what it erases with the background in force
  // (terminfo's bce), so a first frame is an erase in its commonest background and the
  // cells that differ from it.
  CellWriter(ColourDepth depth, const Palette& palette, Charset charset = Charset::kUtf8,
             bool back_colour_erase = false);

  ColourDepth depth() const { return depth_; }
  Charset charset() const { return charset_; }
  // Every cell is sent anew in the new character set at the next changes.
  void setCharset(Charset charset) {
    charset_ = charset;
    forget();
  }
  // Something else moved the terminal's cursor: the next cell moves it explicitly.
  void cursorMoved() { row_ = column_ = -1; }
  // The terminal's screen holds nothing we know of (resized, resumed): the next changes
  // clear it and send every cell.
  void forget() { known_ = false; }
  // Appends to `out` what turns the terminal's cells into `cells`, the grid's top-left
  // corner at terminal row `top`, column `left` (1-based). Appends nothing when nothing
  // changed.
  void appendChanges(const CellGrid& cells, int top, int left, std::string& out);

 private:
  void erase(const CellGrid& cells, std::string& out);
  void moveTo(int row, int column, int top, int left, std::string& out);
  // Whether the blank at `cell` can be written as it is in the colours in force.
  bool blankInForce(const Cell& cell) const;
  void appendCharacter(char32_t ch, std::string& out) const;
  void setColours(const Cell& cell, std::string& out);
  void appendColour(int colour, bool background, std::string& out) const;

  ColourDepth depth_;
  Palette palette_;
  Charset charset_;
  bool back_colour_erase_;
  CellGrid sent_{};
  bool known_ = false;
  // Where the terminal's cursor and colours are, in grid cells; -1 when not known.
  int row_ = -1, column_ = -1;
  int fg_ = -1, bg_ = -1;
};

}  // namespace graf::host

#include "host/terminal/cell_writer.h"

#include <algorithm>
#include <array>
#include <climits>

#include "host/text/cp437_unicode.h"

namespace graf::host {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int squared(int d) {
  return d * d;
}
int distance(Rgb a, int r, int g, int b) {
  return squared(a.r - r) + squared(a.g - g) + squared(a.b - b);
}

// Mono: a lit background is shown in reverse video, so a bar is a solid block.
bool lit(int colour) {
  return colour != 0;
}

}  // namespace

int nearest256(Rgb rgb) {
  int best = 16, best_distance = INT_MAX;
  for (int i = 0; i < 216; ++i) {
    const int d = distance(rgb, kCubeLevels[static_cast<std::size_t>(i / 36)],
                           kCubeLevels[static_cast<std::size_t>(i / 6 % 6)],
                           kCubeLevels[static_cast<std::size_t>(i % 6)]);
    if (d < best_distance) best = 16 + i, best_distance = d;
  }
  for (int i = 0; i < 24; ++i) {
    const int level = 8 + 10 * i;
    const int d = distance(rgb, level, level, level);
    if (d < best_distance) best = 232 + i, best_distance = d;
  }
  return best;
}

int standardColour(int palette_index) {
  // The palette is the PC's: blue, green, cyan, red, magenta, brown, grey, then the
  // bright ones; the terminal's order is red, green, yellow, blue, magenta, cyan.
  static constexpr std::array<int, 8> kOrder = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[static_cast<std::size_t>(palette_index & 7)] + (palette_index & 8);
}

char asciiForm(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  switch (ch) {
    case U'\u2500':  // ─
    case U'\u2550':  // ═
      return '-';
    case U'\u2502':  // │
    case U'\u2551':  // ║
      return '|';
    default:
      break;
  }
  // Code page 437's corners and junctions are all in the box drawing block.
  if (ch >= 0x2500 && ch <= 0x257F) return '+';
  return '?';
}

CellWriter::CellWriter(ColourDepth depth, const Palette& palette, Charset charset,
                       bool back_colour_erase)
    : depth_(depth), palette_(palette), charset_(charset), back_colour_erase_(back_colour_erase) {}

void CellWriter::erase(const CellGrid& cells, std::string& out) {
  // The cursor is wherever it was.
  out += "\x1b[0m";
  row_ = column_ = fg_ = bg_ = -1;
  if (depth_ == ColourDepth::kNone) {
    // Reverse video is off: the erased screen is the blanks of an unlit background.
    bg_ = 0;
    out += "\x1b[2J";
    sent_.fill(Cell{U' ', 0, 0});
    known_ = true;
    return;
  }
  if (!back_colour_erase_) {
    // A clean screen in the terminal's own colours, which no cell of the frame has.
    out += "\x1b[2J";
    return;
  }
  std::array<int, 16> uses{};
  for (const Cell& cell : cells) ++uses[cell.bg & 15u];
  const auto commonest =
      static_cast<std::uint8_t>(std::max_element(uses.begin(), uses.end()) - uses.begin());
  const Cell blank{U' ', commonest, commonest};
  setColours(blank, out);
  out += "\x1b[2J";
  sent_.fill(blank);
  known_ = true;
}

bool CellWriter::blankInForce(const Cell& cell) const {
  if (cell.ch != U' ') return false;
  return depth_ == ColourDepth::kNone ? bg_ == (lit(cell.bg) ? 1 : 0) : bg_ == cell.bg;
}

void CellWriter::appendCharacter(char32_t ch, std::string& out) const {
  if (charset_ == Charset::kAscii) {
    out += asciiForm(ch);
  } else {
    appendUtf8(out, ch);
  }
}

void CellWriter::appendChanges(const CellGrid& cells, int top, int left, std::string& out) {
  if (!known_) erase(cells, out);
  const bool all = !known_;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const auto i = static_cast<std::size_t>(row * kTextColumns + column);
      const Cell& cell = cells[i];
      if (!all && cell == sent_[i]) continue;
      // One unchanged blank between two changes costs less written again than stepped over.
      if (row == row_ && column == column_ + 1 && blankInForce(sent_[i - 1])) {
        out += ' ';
        ++column_;
      }
      moveTo(row, column, top, left, out);
      setColours(cell, out);
      appendCharacter(cell.ch, out);
      sent_[i] = cell;
      // After the last column the cursor waits at the edge; where it goes next depends
      // on the terminal, so the next cell moves it explicitly.
      column_ = column + 1 < kTextColumns ? column + 1 : -1;
    }
  }
  known_ = true;
}

void CellWriter::moveTo(int row, int column, int top, int left, std::string& out) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column_ >= 0 && column > column_) {
    const int gap = column - column_;
    out += "\x1b[";
    if (gap > 1) out += std::to_string(gap);
    out += 'C';
  } else {
    out += "\x1b[" + std::to_string(top + row);
    if (left + column != 1) out += ';' + std::to_string(left + column);
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

void CellWriter::setColours(const Cell& cell, std::string& out) {
  if (depth_ == ColourDepth::kNone) {
    const int reverse = lit(cell.bg) ? 1 : 0;
    if (reverse != bg_) out += reverse ? "\x1b[7m" : "\x1b[27m";
    bg_ = reverse;
    return;
  }
  // A blank shows only its background.
  const bool fg_needed = cell.ch != U' ' && cell.fg != fg_;
  const bool bg_needed = cell.bg != bg_;
  if (!fg_needed && !bg_needed) return;
  out += "\x1b[";
  if (fg_needed) appendColour(cell.fg, false, out);
  if (fg_needed && bg_needed) out += ';';
  if (bg_needed) appendColour(cell.bg, true, out);
  out += 'm';
  if (fg_needed) fg_ = cell.fg;
  if (bg_needed) bg_ = cell.bg;
}

void CellWriter::appendColour(int colour, bool background, std::string& out) const {
  const Rgb rgb = palette_[static_cast<std::size_t>(colour & 15)];
  switch (depth_) {
    case ColourDepth::kTrueColour:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(rgb.r) + ';' + std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
      break;
    case ColourDepth::k256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(nearest256(rgb));
      break;
    case ColourDepth::k16: {
      const int standard = standardColour(colour);
      const int base = (standard < 8 ? 30 : 90) + (background ? 10 : 0);
      out += std::to_string(base + standard % 8);
      break;
    }
    case ColourDepth::kNone:
      break;
  }
}

}  // namespace graf::host

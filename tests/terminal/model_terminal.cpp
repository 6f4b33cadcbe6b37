/*
 * Plays the terminal's side for tests: it takes the bytes a program writes, keeps the resulting
 * screen and modes, and returns the answers a terminal would send back. run splits the stream into
 * characters, control bytes and escape sequences; characters go to put, CSI sequences to csi, and
 * colours and reverse video from there to sgr. They share a zero-based cursor and one row-major
 * grid, while callers of row and reverseAt count from 1. An unfinished tail stays in pending_ for
 * the next call. Optional features are answered according to public settings such as kitty and
 * sixel, and resize must give the grid its size before anything is written.
 */
#include "terminal/model_terminal.h"

#include <algorithm>

namespace graf::testing {
namespace {

// Box drawing, block elements and the black square, which put() makes two columns wide when
// wide_ambiguous is set.
bool ambiguous(char32_t ch) {
  return (ch >= 0x2500 && ch <= 0x259F) || ch == 0x25A0;
}

// Shifts bind tighter than the | here, so 0xE0 | ch >> 12 needs no brackets. U+2500 takes the
// three-byte branch and gives E2 94 80.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ch >> 18);
    out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

// Drops the old contents and pulls the cursor back inside the new size. Both dimensions must be at
// least 1, or the clamped cursor would become -1.
void ModelTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  cells_.assign(static_cast<std::size_t>(rows * columns), Shown{});
  row_ = std::min(row_, rows - 1);
  column_ = std::min(column_, columns - 1);
}

std::string ModelTerminal::row(int row) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    appendUtf8(out, cells_[static_cast<std::size_t>((row - 1) * columns_ + c)].ch);
  }
  // On a blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the whole string
  // is erased as wanted.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

std::string ModelTerminal::text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

bool ModelTerminal::reverseAt(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)].reverse;
}

// The cursor may rest past the last column after a character is written there; the wrap happens
// only when the next one arrives. On the last row there is no scrolling: writing goes on from the
// start of that same row.
void ModelTerminal::put(char32_t ch) {
  const int width = wide_ambiguous && ambiguous(ch) ? 2 : 1;
  if (column_ >= columns_) {
    // Autowrap, as the terminals graf meets do.
    column_ = 0;
    if (row_ + 1 < rows_) ++row_;
  }
  cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = Shown{ch, reverse_};
  // The second half of a wide character is stored as a blank, so row() shows a space after it. In
  // the last column there is no room for that half and it is left out.
  if (width == 2 && column_ + 1 < columns_) {
    cells_[static_cast<std::size_t>(row_ * columns_ + column_ + 1)] = Shown{U' ', reverse_};
  }
  column_ += width;
}

void ModelTerminal::sgr(const std::vector<int>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      reverse_ = false;
    } else if (v == 7 || v == 27) {
      // Counted even when the state does not change, so redundant switches show up in the counts.
      ++counts_.reverse_commands;
      reverse_ = v == 7;
    } else if (v == 38 || v == 48) {
      ++counts_.colour_commands;
      // Skips the colour's arguments, which would otherwise be read as commands: 38;2;r;g;b has
      // four more and 38;5;n two. In 38;5;7 the 7 is a colour number and must not turn reverse on.
      i += i + 1 < p.size() && p[i + 1] == 2 ? 4 : 2;
    } else if ((v >= 30 && v <= 49) || (v >= 90 && v <= 107)) {
      ++counts_.colour_commands;
    }
  }
}

// Handles one complete CSI sequence. Those with a private prefix are matched first, then the one
// with a space before its final byte, and the plain ones last; each step returns, so a final
// letter shared by several forms keeps its separate meanings.
void ModelTerminal::csi(char prefix, const std::vector<int>& p, const std::string& inter,
                        char final, std::string& answer) {
  // A missing parameter and a 0 both give the fallback, so ESC [ H and ESC [ 0;0 H both go to the
  // top left.
  const auto param = [&](std::size_t i, int fallback) {
    return i < p.size() && p[i] > 0 ? p[i] : fallback;
  };
  if (prefix == '?' && final == 'u' && kitty) {
    answer += "\x1b[?" + std::to_string(kitty_flags.empty() ? 0 : kitty_flags.back()) + "u";
    return;
  }
  if (prefix == '>' && final == 'u' && kitty) {
    kitty_flags.push_back(param(0, 0));
    return;
  }
  if (prefix == '<' && final == 'u' && kitty) {
    // Pops one entry by default and stops at an empty stack, so popping too often does no harm.
    for (int n = param(0, 1); n > 0 && !kitty_flags.empty(); --n) kitty_flags.pop_back();
    return;
  }
  if (prefix == '?' && inter == "$" && final == 'p' && synchronized && param(0, 0) == 2026) {
    // In the answer 1 means the mode is set and 2 that it is reset.
    answer += "\x1b[?2026;" + std::string(sync_depth > 0 ? "1" : "2") + "$y";
    return;
  }
  if (prefix == '?' && final == 'S' && p.size() >= 2 && p[0] == 2 && p[1] == 1 &&
      graphics_width > 0) {
    answer +=
        "\x1b[?2;0;" + std::to_string(graphics_width) + ";" + std::to_string(graphics_height) + "S";
    return;
  }
  if (prefix == '?' && (final == 'h' || final == 'l')) {
    // One sequence may carry several modes, each applied in turn. Synchronized updates are counted
    // as a depth, so a begin without its end leaves sync_depth above 0.
    for (const int mode : p) {
      if (mode == 1) application_cursor = final == 'h';
      if (mode == 2026 && synchronized) {
        if (final == 'h') ++sync_updates;
        sync_depth += final == 'h' ? 1 : -1;
      }
      if (mode == 25) cursor_visible_ = final == 'h';
      if (mode == 2004) bracketed_paste_ = final == 'h';
      if (mode == 1049) alternate_ = final == 'h';
    }
    return;
  }
  if (final == 'm' && modify_other_keys && !p.empty() && p[0] == 4) {
    if (prefix == '?') answer += "\x1b[>4;" + std::to_string(*modify_other_keys) + "m";
    // Without a second parameter the level becomes 0 but still holds a value, so later queries go
    // on being answered.
    if (prefix == '>') modify_other_keys = p.size() > 1 ? p[1] : 0;
    return;
  }
  // Without this stop an unhandled private sequence would be taken for the plain one with the same
  // final: ESC [ > 4;2 m would reach sgr.
  if (prefix != 0) return;
  if (inter == " " && final == 'q') {
    cursor_shape_ = param(0, 0);
    return;
  }
  if (!inter.empty()) return;
  switch (final) {
    case 'H':
      // Positions count from 1 and are clamped to the screen: row 99 on a screen of 25 becomes
      // row_ 24.
      row_ = std::clamp(param(0, 1), 1, rows_) - 1;
      column_ = std::clamp(param(1, 1), 1, columns_) - 1;
      break;
    case 'C':
      column_ = std::min(column_ + param(0, 1), columns_ - 1);
      break;
    case 'J':
      // Erased cells take the current reverse state, and the cursor stays where it is.
      if (param(0, 0) == 2) std::fill(cells_.begin(), cells_.end(), Shown{U' ', reverse_});
      break;
    case 'm':
      // An empty list is a reset, but sgr would do nothing with it, so a 0 is put in.
      sgr(p.empty() ? std::vector<int>{0} : p);
      break;
    case 'n':
      if (param(0, 0) == 6) {
        answer += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(column_ + 1) + "R";
      }
      break;
    case 'c':
      answer += sixel ? "\x1b[?62;4;22c" : "\x1b[?62;22c";
      break;
    case 't':
      if (param(0, 0) == 16 && cell_width > 0) {
        answer += "\x1b[6;" + std::to_string(cell_height) + ";" + std::to_string(cell_width) + "t";
      }
      break;
    default:
      break;
  }
}

// Parses as far as the bytes allow and returns the answers in the order they were asked for.
// Counts are taken from the new bytes alone, as the kept tail was counted when it came in.
std::string ModelTerminal::run(std::string_view bytes) {
  all_.append(bytes);
  counts_.bytes += static_cast<long>(bytes.size());
  for (const char c : bytes) {
    // Plain char may be signed, and a byte above 0x7F would then compare as negative.
    if (static_cast<unsigned char>(c) > 0x7F) ++counts_.above_7f;
  }
  pending_.append(bytes);
  std::string answer;
  std::size_t i = 0;
  while (i < pending_.size()) {
    const auto b = static_cast<unsigned char>(pending_[i]);
    if (b == 0x1B) {
      if (i + 1 >= pending_.size()) break;
      const char kind = pending_[i + 1];
      if (kind == '[') {
        std::size_t j = i + 2;
        char prefix = 0;
        if (j < pending_.size() && (pending_[j] == '?' || pending_[j] == '>' ||
                                    pending_[j] == '<' || pending_[j] == '=')) {
          prefix = pending_[j++];
        }
        std::vector<int> params;
        std::string inter;
        bool number = false;
        while (j < pending_.size()) {
          const char c = pending_[j];
          if (c >= '0' && c <= '9') {
            // A number opens at its first digit, and a separator with no digits before it stands
            // for 0: ";5" gives 0 and 5. A trailing separator adds nothing, so "5;" gives just 5.
            if (!number) params.push_back(0);
            number = true;
            params.back() = params.back() * 10 + (c - '0');
          } else if (c == ';' || c == ':') {
            if (!number) params.push_back(0);
            number = false;
          } else if (c >= 0x20 && c <= 0x2F) {
            inter += c;
          } else {
            break;
          }
          ++j;
        }
        // The final byte has not come yet. Since i still points at the ESC, the whole sequence is
        // kept and parsed afresh next time.
        if (j >= pending_.size()) break;
        ++counts_.escapes;
        csi(prefix, params, inter, pending_[j], answer);
        i = j + 1;
        continue;
      }
      if (kind == 'P' || kind == ']' || kind == '_' || kind == '^' || kind == 'X') {
        const std::size_t st = pending_.find("\x1b\\", i + 2);
        const std::size_t bel = kind == ']' ? pending_.find('\a', i + 2) : std::string::npos;
        // npos is the largest value, so min picks the terminator that was found, or the earlier of
        // two. Adding to npos would wrap it to a tiny number, hence the tests.
        const std::size_t end = std::min(st == std::string::npos ? st : st + 2,
                                         bel == std::string::npos ? bel : bel + 1);
        if (end == std::string::npos) break;
        ++counts_.escapes;
        const std::string_view body = std::string_view(pending_).substr(i + 2, end - i - 2);
        const std::size_t q = body.find('q');
        // Digits and semicolons alone may precede the q. A DCS query such as ESC P + q has a plus
        // sign there and is no image.
        if (kind == 'P' && q != std::string_view::npos &&
            body.substr(0, q).find_first_not_of("0123456789;") == std::string_view::npos) {
          // A sixel image: its raster attributes "Pan;Pad;Ph;Pv after the q.
          Image image{row_ + 1, column_ + 1, 0, 0};
          const std::size_t raster = body.find('"');
          if (raster != std::string_view::npos) {
            int values[4] = {};
            std::size_t k = raster + 1;
            for (int v = 0; v < 4 && k < body.size(); ++v) {
              while (k < body.size() && body[k] >= '0' && body[k] <= '9') {
                // Reads up to four numbers: "1;1;100;50 gives a width of 100 and a height of 50.
                // An image without these attributes is still recorded, with size 0 by 0.
                values[v] = values[v] * 10 + (body[k++] - '0');
              }
              if (k < body.size() && body[k] == ';') ++k;
            }
            image.width = values[2];
            image.height = values[3];
          }
          images.push_back(image);
        }
        i = end;
        continue;
      }
      ++counts_.escapes;
      if (kind == '=' || kind == '>') application_keypad = kind == '=';
      i += 2;
      continue;
    }
    if (b == '\a') {
      ++counts_.bells;
      ++i;
      continue;
    }
    if (b == '\r') {
      column_ = 0;
      ++i;
      continue;
    }
    if (b == '\n') {
      // A line feed keeps the column, and at the bottom row nothing scrolls.
      if (row_ + 1 < rows_) ++row_;
      ++i;
      continue;
    }
    if (b < 0x20) {
      ++i;
      continue;
    }
    // The lead byte tells the length. A character cut off by the end of the read waits in pending_
    // like an unfinished escape.
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    if (i + n > pending_.size()) break;
    // The mask keeps the lead byte's payload: for n = 3 it is 0x0F, so E2 94 80 starts from 2,
    // becomes 0x94 and ends as U+2500.
    char32_t ch = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      ch = ch << 6 | (static_cast<unsigned char>(pending_[i + k]) & 0x3F);
    }
    put(ch);
    i += n;
  }
  // Removes just what was consumed; the bytes from i on are the start of the next call's input.
  pending_.erase(0, i);
  return answer;
}

}  // namespace graf::testing

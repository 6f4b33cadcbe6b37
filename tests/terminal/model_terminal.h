#pragma once

// A terminal just capable enough to show what graf sends, for tests that read its screen
// and its bytes: cursor addressing and forward moves, colours and reverse video, clearing,
// the cursor's visibility and shape, UTF-8 or 8-bit characters, and the answers to the
// cursor position and device attribute queries. It counts what a user of a smaller
// terminal would suffer from: bytes above 0x7F, colour commands, escapes, bells.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace graf::testing {

class ModelTerminal {
 public:
  ModelTerminal(int rows, int columns) { resize(rows, columns); }

  // Ambiguous-width characters (box drawing, blocks) take two cells, as in a terminal set
  // up for East Asian text.
  bool wide_ambiguous = false;
  // xterm's modifyOtherKeys level, answered to XTQMODKEYS and set by CSI > 4 ; N m;
  // nothing for a terminal without the mode (it answers nothing).
  std::optional<int> modify_other_keys;
  // The kitty keyboard protocol (its flags stack), synchronized output (mode 2026), sixel
  // graphics (device attribute 4) and the cell size in pixels it reports (CSI 16 t).
  bool kitty = false;
  bool synchronized = false;
  bool sixel = false;
  int cell_width = 0, cell_height = 0;
  // The largest sixel image, answered to XTSMGRAPHICS (0: the query is not known).
  int graphics_width = 0, graphics_height = 0;
  // Keypad-transmit: application cursor keys (DECCKM) and application keypad (DECKPAM).
  bool application_cursor = false, application_keypad = false;

  std::vector<int> kitty_flags;  // pushed, innermost last
  int sync_depth = 0;            // 1 inside a synchronized update
  int sync_updates = 0;
  // Where each sixel image began (its cursor cell, 1-based) and its raster size.
  struct Image {
    int row, column, width, height;
  };
  std::vector<Image> images;

  void resize(int rows, int columns);
  // Takes what the program wrote; returns what the terminal answers.
  std::string run(std::string_view bytes);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Row 1..rows as UTF-8, trailing blanks removed.
  std::string row(int row) const;
  std::string text() const;
  bool reverseAt(int row, int column) const;

  struct Counts {
    long bytes = 0;
    long above_7f = 0;
    long escapes = 0;
    long colour_commands = 0;  // SGR 30..49, 90..107, 38;x and 48;x
    long reverse_commands = 0;
    long bells = 0;
  };
  const Counts& counts() const { return counts_; }
  bool cursorVisible() const { return cursor_visible_; }
  int cursorShape() const { return cursor_shape_; }  // DECSCUSR's number, 0 by default
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }
  bool bracketedPaste() const { return bracketed_paste_; }
  bool alternateScreen() const { return alternate_; }
  const std::string& bytes() const { return all_; }

 private:
  struct Shown {
    char32_t ch = U' ';
    bool reverse = false;
  };
  void put(char32_t ch);
  void csi(char prefix, const std::vector<int>& params, const std::string& intermediates,
           char final, std::string& answer);
  void sgr(const std::vector<int>& params);

  int rows_ = 0, columns_ = 0;
  std::vector<Shown> cells_;
  int row_ = 0, column_ = 0;
  bool reverse_ = false;
  bool cursor_visible_ = true;
  int cursor_shape_ = 0;
  bool bracketed_paste_ = false;
  bool alternate_ = false;
  Counts counts_;
  std::string pending_;
  std::string all_;
};

}  // namespace graf::testing

#pragma once

// The line editor of line input: reads keystrokes, edits one line of up to 255 bytes
// and keeps the screen showing it from the start cell on, with the visible cursor on the
// cell of the edit position while it waits.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/input/edited_line.h"
#include "console/input/keyboard.h"
#include "console/screen/screen.h"

namespace graf::console {

class LineEditor {
 public:
  // `beep` sounds each refusal; `check` runs before every wait for a keystroke and may
  // throw (Ctrl+Break).
  LineEditor(Screen& screen, Keyboard& keyboard, std::function<void()> beep,
             std::function<void()> check);

  // Edits one line from the screen cursor on and returns it at Enter, with the screen
  // cursor on the cell where it stood. Ctrl+C puts the cursor after the line's last
  // character and throws BreakRequest.
  std::string edit();

  // At most this many typed characters are entered as one batch.
  static constexpr std::size_t kBatchLimit = 16;

 private:
  struct Cell {
    int row;
    int column;
  };

  // Where the line's cells are: which row each 80-cell stretch of it is on. cellOf
  // scrolls the text window first when the cell would lie below row 29.
  void startAt(int row, int column);
  Cell cellOf(std::size_t position);
  void scroll();
  void draw(std::size_t position, std::uint8_t ch);
  void redraw();
  void placeCursor();

  // Takes typed characters that are already waiting into `pending`; returns the first
  // keystroke that is not one, if any.
  std::optional<host::Keystroke> collectTyped(std::string& pending);
  host::Keystroke waitWithCursor();

  Screen& screen_;
  Keyboard& keyboard_;
  std::function<void()> beep_;
  std::function<void()> check_;

  EditedLine line_;
  std::string shown_;  // what the line's cells show now
  int start_column_ = 1;
  int base_row_ = 1;             // the row of the stretch k is base_row_ + k ...
  bool first_on_row30_ = false;  // ... except the first one, when it stands on row 30
};

}  // namespace graf::console

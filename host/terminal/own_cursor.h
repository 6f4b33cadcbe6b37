#pragma once

// The line editor's cursor shown as the terminal's own: moved to its cell after a frame,
// a steady block when overwriting and a steady underline when inserting (DECSCUSR), and
// hidden when the editor shows none. Sends only what changed.

#include <optional>
#include <string>

#include "host/host.h"

namespace graf::host {

class OwnCursor {
 public:
  // Appends to `out` what shows `cursor` (a text cell, 1-based, of the grid whose top-left
  // corner is at terminal row `top`, column `left`), or hides the cursor when there is
  // none. `moved`: the frame just sent moved the terminal's cursor. Returns whether this
  // moved it.
  bool append(const std::optional<TextCursor>& cursor, bool moved, int top, int left,
              std::string& out);
  // Hides the cursor while something else shows (the line asking for room).
  void hide(std::string& out);
  // The terminal's screen and cursor were set up anew (resized, resumed): the next
  // append sends the position, the shape and the visibility again.
  void forget();

  // The shape the terminal had before: appended to the restore.
  static constexpr const char* kDefaultShape = "\x1b[0 q";

 private:
  std::optional<TextCursor> sent_;
  bool visible_ = false;
  bool shape_set_ = false;
};

}  // namespace graf::host

/*
 * Turns the wanted cursor state into escape sequences, using the last state sent to leave out
 * whatever the terminal already shows.
 */
#include "host/terminal/own_cursor.h"

namespace graf::host {
namespace {

constexpr const char* kHidden = "\x1b[?25l";
constexpr const char* kShown = "\x1b[?25h";
constexpr const char* kBlock = "\x1b[2 q";
constexpr const char* kUnderline = "\x1b[4 q";

}  // namespace

bool OwnCursor::append(const std::optional<TextCursor>& cursor, bool moved, int top, int left,
                       std::string& out) {
  if (!cursor) {
    hide(out);
    return false;
  }
  // An equal cursor is still sent again after a frame, because the frame's output left the
  // terminal's cursor elsewhere.
  if (!moved && visible_ && sent_ == cursor) return false;
  // Both origins are 1-based, so top 5 and row 3 give terminal row 7.
  out += "\x1b[" + std::to_string(top + cursor->row - 1) + ";" +
         std::to_string(left + cursor->column - 1) + "H";
  if (!sent_ || sent_->insert != cursor->insert || !shape_set_) {
    out += cursor->insert ? kUnderline : kBlock;
    shape_set_ = true;
  }
  if (!visible_) out += kShown;
  visible_ = true;
  sent_ = cursor;
  return true;
}

void OwnCursor::hide(std::string& out) {
  if (visible_) out += kHidden;
  visible_ = false;
  sent_.reset();
}

void OwnCursor::forget() {
  sent_.reset();
  visible_ = false;
  shape_set_ = false;
}

}  // namespace graf::host

#include "console/input/line_editor.h"

#include <algorithm>

#include "console/errors/errors.h"

namespace graf::console {

namespace {

constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kLowerHalfBlock = 220;

// Shows the visible cursor for as long as it lives; a throw from the wait still
// removes it, so the cell looks as before.
class XorCursor {
 public:
  XorCursor(Screen& screen, std::uint8_t glyph)
      : screen_(screen), row_(screen.cursorRow()), column_(screen.cursorColumn()), glyph_(glyph) {
    screen_.xorGlyph(row_, column_, glyph_);
    screen_.showCursor(host::TextCursor{row_, column_, glyph_,
                                        static_cast<std::uint8_t>(screen_.textColor()),
                                        glyph_ == kLowerHalfBlock});
  }
  ~XorCursor() {
    screen_.xorGlyph(row_, column_, glyph_);
    screen_.showCursor(std::nullopt);
  }
  XorCursor(const XorCursor&) = delete;
  XorCursor& operator=(const XorCursor&) = delete;

 private:
  Screen& screen_;
  int row_;
  int column_;
  std::uint8_t glyph_;
};

}  // namespace

LineEditor::LineEditor(Screen& screen, Keyboard& keyboard, std::function<void()> beep,
                       std::function<void()> check)
    : screen_(screen), keyboard_(keyboard), beep_(std::move(beep)), check_(std::move(check)) {}

void LineEditor::startAt(int row, int column) {
  first_on_row30_ = false;
  if (column > kTextColumns) {
    // The row is full: the line begins where the next character would go.
    start_column_ = 1;
    base_row_ = std::min(row, kWindowRows) + 1;
  } else if (row > kWindowRows) {
    // Row 30 does not scroll; the line's later rows start in the text window.
    start_column_ = column;
    first_on_row30_ = true;
    base_row_ = kWindowRows;
  } else {
    start_column_ = column;
    base_row_ = row;
  }
}

LineEditor::Cell LineEditor::cellOf(std::size_t position) {
  const std::size_t index = static_cast<std::size_t>(start_column_ - 1) + position;
  const int stretch = static_cast<int>(index / kTextColumns);
  const int column = static_cast<int>(index % kTextColumns) + 1;
  if (stretch == 0 && first_on_row30_) return {kTextRows, column};
  while (base_row_ + stretch > kWindowRows) scroll();
  return {base_row_ + stretch, column};
}

void LineEditor::scroll() {
  screen_.MoveCursor(kWindowRows, 1);
  screen_.NewLine();
  --base_row_;
}

void LineEditor::draw(std::size_t position, std::uint8_t ch) {
  const Cell cell = cellOf(position);
  screen_.MoveCursor(cell.row, cell.column);
  screen_.PutChar(ch);
}

void LineEditor::redraw() {
  const std::string& text = line_.text();
  const std::size_t common = static_cast<std::size_t>(
      std::mismatch(text.begin(), text.end(), shown_.begin(), shown_.end()).first - text.begin());
  const std::size_t end = std::max(text.size(), shown_.size());
  for (std::size_t i = common; i < end; ++i) {
    // Cells a shortened line no longer covers become blanks.
    draw(i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
  }
  shown_ = text;
}

void LineEditor::placeCursor() {
  const std::size_t p = line_.position();
  const Cell cell = cellOf(p);
  if (p == line_.text().size() && cell.column == 1 && p > 0) {
    // Just after a character in column 80: the cursor's cell exists at once, as a blank.
    draw(p, ' ');
  }
  screen_.MoveCursor(cell.row, cell.column);
}

host::Keystroke LineEditor::waitWithCursor() {
  const XorCursor cursor(screen_, line_.insertMode() ? kLowerHalfBlock : kFullBlock);
  for (;;) {
    const host::Keystroke key = keyboard_.wait(check_);
    // Byte 0 of a redirected input is no keystroke of the list.
    if (Keyboard::accepted(key)) return key;
  }
}

std::optional<host::Keystroke> LineEditor::collectTyped(std::string& pending) {
  while (pending.size() < kBatchLimit && keyboard_.waiting()) {
    const auto key = keyboard_.poll();
    if (!key || !Keyboard::accepted(*key)) continue;
    if (!EditedLine::isTypedCharacter(*key)) return key;
    pending += static_cast<char>(key->code);
  }
  return std::nullopt;
}

std::string LineEditor::edit() {
  line_ = EditedLine{};
  shown_.clear();
  const bool row_full = screen_.cursorColumn() > kTextColumns;
  startAt(screen_.cursorRow(), screen_.cursorColumn());
  // After a prompt that filled its row the cursor shows on the next row at once.
  if (row_full) draw(0, ' ');
  const Cell start = cellOf(0);
  screen_.MoveCursor(start.row, start.column);
  for (;;) {
    std::optional<host::Keystroke> next = waitWithCursor();
    while (next) {
      const host::Keystroke key = *next;
      next.reset();
      EditedLine::Outcome outcome;
      if (EditedLine::isTypedCharacter(key)) {
        std::string pending(1, static_cast<char>(key.code));
        next = collectTyped(pending);
        outcome = line_.type(pending);
      } else {
        outcome = line_.press(key);
      }
      if (outcome == EditedLine::Outcome::kRefused) beep_();
      redraw();
      placeCursor();
      if (outcome == EditedLine::Outcome::kEnter) return line_.text();
      if (outcome == EditedLine::Outcome::kBreak) throw BreakRequest{};
    }
  }
}

}  // namespace graf::console

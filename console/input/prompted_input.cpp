/*
 * Asks for a line until it splits into one value per target. The target types fix the expected
 * field kinds before the first prompt, and the targets are written only once the whole line has
 * been split, so a bad last field cannot leave earlier targets changed. A break thrown by the
 * editor leaves the loop with nothing stored.
 */
#include "console/input/prompted_input.h"

#include <vector>

#include "console/input/answer_fields.h"
#include "console/input/line_editor.h"

namespace graf::console {

PromptedInput::PromptedInput(Screen& screen, Keyboard& keyboard, std::function<void()> beep,
                             std::function<void()> check)
    : screen_(screen), keyboard_(keyboard), beep_(std::move(beep)), check_(std::move(check)) {}

void PromptedInput::write(std::string_view text) {
  // Character by character: a prompt longer than the rest of its row wraps, it is not
  // moved to the next row.
  for (const char c : text) screen_.PutChar(static_cast<std::uint8_t>(c));
}

void PromptedInput::InputLine(std::string_view prompt, bool question_mark,
                              std::span<const InputTarget> targets) {
  // Entry i is the kind of target i. The storing loop relies on this order: std::get throws if a
  // value's type differs from its target's.
  std::vector<FieldKind> fields;
  fields.reserve(targets.size());
  for (const InputTarget& target : targets) {
    fields.push_back(std::holds_alternative<std::string*>(target) ? FieldKind::kText
                                                                  : FieldKind::kNumber);
  }
  // One editor serves every retry, since edit() begins with an empty line at the current cursor.
  LineEditor editor(screen_, keyboard_, beep_, check_);
  for (;;) {
    write(prompt);
    if (question_mark) write("? ");
    const std::string line = editor.edit();
    screen_.NewLine();
    SplitResult result = splitLine(line, fields);
    if (auto* values = std::get_if<std::vector<FieldValue>>(&result)) {
      for (std::size_t i = 0; i < targets.size(); ++i) {
        if (auto* text = std::get_if<std::string*>(&targets[i])) {
          **text = std::move(std::get<std::string>((*values)[i]));
        } else {
          *std::get<float*>(targets[i]) = std::get<float>((*values)[i]);
        }
      }
      return;
    }
    // The typed line stays; a blank row separates it from the refusal.
    screen_.NewLine();
    const std::string_view message = std::get<LineRefusal>(result).message;
    if (!message.empty()) {
      write(message);
      screen_.NewLine();
    }
    write("Redo from start");
    screen_.NewLine();
  }
}

}  // namespace graf::console

#pragma once

// Line input: the prompt, the edited line, and "Redo from start" until the line splits
// into acceptable values for every target.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/input/keyboard.h"
#include "console/screen/screen.h"

namespace graf::console {

using InputTarget = std::variant<std::string*, float*>;

class PromptedInput {
 public:
  // `beep` sounds each refusal of the editor; `check` runs before every wait.
  PromptedInput(Screen& screen, Keyboard& keyboard, std::function<void()> beep,
                std::function<void()> check);

  // Returns once an acceptable line is stored into the targets; nothing is stored from a
  // refused line.
  void InputLine(std::string_view prompt, bool question_mark, std::span<const InputTarget> targets);

 private:
  void write(std::string_view text);

  Screen& screen_;
  Keyboard& keyboard_;
  std::function<void()> beep_;
  std::function<void()> check_;
};

}  // namespace graf::console

/*
 * Reads one typed answer into a text or number variable. Both overloads run the statement check,
 * then share one helper that differs only in the target it is given.
 */
#include "console/console.h"
#include "console/input/prompted_input.h"

namespace graf::console {

namespace {

void inputInto(Console& console, std::string_view prompt, bool question_mark,
               const InputTarget& target) {
  // The callbacks use the uncounted bell and key check, so waiting for an answer adds nothing to
  // the statement count.
  PromptedInput input(
      console.screen(), console.keyboard(), [&console] { console.ringBell(); },
      [&console] { console.checkKeys(); });
  input.InputLine(prompt, question_mark, std::span(&target, 1));
}

}  // namespace

void Console::InputLine(std::string_view prompt, bool question_mark, std::string& target) {
  StatementCheck();
  inputInto(*this, prompt, question_mark, InputTarget{&target});
}

void Console::InputLine(std::string_view prompt, bool question_mark, float& target) {
  StatementCheck();
  inputInto(*this, prompt, question_mark, InputTarget{&target});
}

}  // namespace graf::console

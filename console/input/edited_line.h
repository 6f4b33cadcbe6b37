#pragma once

// The line being edited at a prompt: its bytes, the edit position and the insert mode,
// and what every keystroke of the editing table does to them. Nothing here draws.

#include <cstddef>
#include <string>
#include <string_view>

#include "host/host.h"

namespace graf::console {

class EditedLine {
 public:
  static constexpr std::size_t kMaxLength = 255;

  enum class Outcome {
    kDone,     // acted on, or nothing to do
    kRefused,  // the keystroke or the batch is refused: one beep, nothing changed
    kEnter,    // editing ends
    kBreak,    // Ctrl+C: the position stands after the last character
  };

  // An ordinary key without an editing action: it is entered as a typed character.
  static bool isTypedCharacter(host::Keystroke key);

  // Enters typed characters at the position as one batch: all of them or none.
  Outcome type(std::string_view chars);
  // Acts on a keystroke of the editing table (not a typed character).
  Outcome press(host::Keystroke key);

  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  bool insertMode() const { return insert_; }

 private:
  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
};

}  // namespace graf::console

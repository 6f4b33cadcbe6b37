/*
 * Edits one line of text in memory, a key at a time. press turns a keystroke into an action
 * through one of two tables, for ordinary codes and for extended scan codes, then changes the
 * text, the position or the insert state and tells the caller the outcome. Characters, tabs and a
 * step right past the end all go through type, which alone makes the text longer and so alone
 * enforces kMaxLength. Between calls the position never exceeds the length of the text.
 */
#include "console/input/edited_line.h"

#include <algorithm>
#include <cassert>

namespace graf::console {

namespace {

bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Scan codes of the extended keys that have an editing action.
enum Scan : std::uint8_t {
  kHome = 71,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kIns = 82,
  kDel = 83,
  kCtrlLeft = 115,
  kCtrlRight = 116,
  kCtrlEnd = 117,
  kF11 = 133,
  kF12 = 134,
};

// The editing actions, whichever of their two keys gives them.
enum class Action {
  kTyped,
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,
  kWordRight,
  kDeleteToEnd,
  kDeleteLine,
  kTab,
  kToggleInsert,
  kNothingInsertOff,
  kNothing,
  kBreak,
  kRefuse,
};

// Codes not listed are typed characters, control codes such as 1 included. isTypedCharacter uses
// the same table, so a code given an action here also stops counting as typed there.
Action ordinaryAction(std::uint8_t code) {
  switch (code) {
    case 13:
      return Action::kEnter;
    case 8:
      return Action::kBackspace;
    case 29:
      return Action::kLeft;
    case 28:
      return Action::kRight;
    case 11:
      return Action::kHome;
    case 14:
      return Action::kEnd;
    case 2:
      return Action::kWordLeft;
    case 6:
      return Action::kWordRight;
    case 5:
      return Action::kDeleteToEnd;
    case 27:
    case 21:
      return Action::kDeleteLine;
    case 9:
      return Action::kTab;
    case 18:
      return Action::kToggleInsert;
    case 10:
      return Action::kNothingInsertOff;
    case 20:
      return Action::kNothing;
    case 3:
      return Action::kBreak;
    case 7:
    case 12:
    case 30:
    case 31:
      return Action::kRefuse;
    default:
      return Action::kTyped;
  }
}

Action extendedAction(std::uint8_t scan) {
  switch (scan) {
    case kDel:
      return Action::kDelete;
    case kLeft:
      return Action::kLeft;
    case kRight:
      return Action::kRight;
    case kHome:
      return Action::kHome;
    case kEnd:
      return Action::kEnd;
    case kCtrlLeft:
      return Action::kWordLeft;
    case kCtrlRight:
      return Action::kWordRight;
    case kCtrlEnd:
      return Action::kDeleteToEnd;
    case kIns:
      return Action::kToggleInsert;
    case kF11:
    case kF12:
      return Action::kNothing;
    default:
      // Scans 59 to 68 do nothing, like kF11 and kF12; other unknown extended keys are refused.
      return scan >= 59 && scan <= 68 ? Action::kNothing : Action::kRefuse;
  }
}

Action actionOf(host::Keystroke key) {
  return key.extended() ? extendedAction(key.scan) : ordinaryAction(key.code);
}

// Typing, tabs, backspace and delete leave insertion on, so it lasts through ordinary corrections.
// kToggleInsert must stay off this list: press would clear the flag before flipping it, and
// insertion could never be switched off by that key.
bool switchesInsertOff(Action action) {
  switch (action) {
    case Action::kEnter:
    case Action::kLeft:
    case Action::kRight:
    case Action::kHome:
    case Action::kEnd:
    case Action::kWordLeft:
    case Action::kWordRight:
    case Action::kDeleteToEnd:
    case Action::kDeleteLine:
    case Action::kNothingInsertOff:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool EditedLine::isTypedCharacter(host::Keystroke key) {
  return !key.extended() && ordinaryAction(key.code) == Action::kTyped;
}

// Takes all the characters or none: a refusal leaves text and position unchanged.
EditedLine::Outcome EditedLine::type(std::string_view chars) {
  const std::size_t n = chars.size();
  if (insert_) {
    if (text_.size() + n > kMaxLength) return Outcome::kRefused;
    text_.insert(position_, chars);
  } else {
    // Overtyping lengthens the text only past its end, so the limit applies to where the
    // characters stop. With "ABCD" and position 3, "XY" replaces the D and gives "ABCXY", position
    // 5.
    if (position_ + n > kMaxLength) return Outcome::kRefused;
    text_.replace(position_, std::min(n, text_.size() - position_), chars);
  }
  position_ += n;
  assert(text_.size() <= kMaxLength && position_ <= text_.size());
  return Outcome::kDone;
}

EditedLine::Outcome EditedLine::press(host::Keystroke key) {
  const Action action = actionOf(key);
  // Done before the action, so a step right at the end of the line always types its blank with
  // insertion off.
  if (switchesInsertOff(action)) insert_ = false;
  switch (action) {
    case Action::kTyped:
      return type(std::string(1, static_cast<char>(key.code)));
    case Action::kEnter:
      return Outcome::kEnter;
    case Action::kBackspace:
      if (position_ > 0) {
        --position_;
        text_.erase(position_, 1);
      } else if (!text_.empty()) {
        text_.erase(0, 1);
      }
      break;
    case Action::kDelete:
      if (position_ < text_.size()) text_.erase(position_, 1);
      break;
    case Action::kLeft:
      if (position_ > 0) --position_;
      break;
    case Action::kRight:
      if (position_ < text_.size()) {
        ++position_;
        break;
      }
      // At the end of the text the line grows by a blank, and the key is refused once the line is
      // full.
      return type(" ");
    case Action::kHome:
      position_ = 0;
      break;
    case Action::kEnd:
      position_ = text_.size();
      break;
    // First over the gap, then over the word, which lands on a word's first character. In "AB, CD"
    // position 6 goes to 4, and 4 goes to 0.
    case Action::kWordLeft:
      while (position_ > 0 && !isWordCharacter(text_[position_ - 1])) --position_;
      while (position_ > 0 && isWordCharacter(text_[position_ - 1])) --position_;
      break;
    // The opposite order, word and then gap, lands on the start of the next word: in "AB, CD"
    // position 0 goes to 4. After the last word it reaches the end of the text.
    case Action::kWordRight:
      while (position_ < text_.size() && isWordCharacter(text_[position_])) ++position_;
      while (position_ < text_.size() && !isWordCharacter(text_[position_])) ++position_;
      break;
    case Action::kDeleteToEnd:
      text_.erase(position_);
      break;
    case Action::kDeleteLine:
      text_.clear();
      position_ = 0;
      break;
    case Action::kTab:
      // Fills up to the next multiple of 8: 5 blanks from position 3, a full 8 from position 8.
      // With insertion off these blanks overwrite what stands there.
      return type(std::string(8 - position_ % 8, ' '));
    case Action::kToggleInsert:
      insert_ = !insert_;
      break;
    case Action::kNothingInsertOff:
    case Action::kNothing:
      break;
    case Action::kBreak:
      // The text is kept and only the position moves, to its end.
      position_ = text_.size();
      return Outcome::kBreak;
    case Action::kRefuse:
      return Outcome::kRefused;
  }
  return Outcome::kDone;
}

}  // namespace graf::console

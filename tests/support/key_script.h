#pragma once

// Keystroke scripts for tests: typed text and named keys in one list.

#include <string>
#include <vector>

#include "host/headless/scripted_keys.h"

namespace graf::testing {

// Extended keys by their scan codes.
constexpr host::Keystroke kHome{0, 71};
constexpr host::Keystroke kUp{0, 72};
constexpr host::Keystroke kPgUp{0, 73};
constexpr host::Keystroke kLeft{0, 75};
constexpr host::Keystroke kRight{0, 77};
constexpr host::Keystroke kEnd{0, 79};
constexpr host::Keystroke kDown{0, 80};
constexpr host::Keystroke kIns{0, 82};
constexpr host::Keystroke kDel{0, 83};
constexpr host::Keystroke kCtrlLeft{0, 115};
constexpr host::Keystroke kCtrlRight{0, 116};
constexpr host::Keystroke kCtrlEnd{0, 117};
constexpr host::Keystroke kCtrlHome{0, 119};
constexpr host::Keystroke kCtrlPgDn{0, 118};
constexpr host::Keystroke kF1{0, 59};
constexpr host::Keystroke kF10{0, 68};
constexpr host::Keystroke kF12{0, 134};
constexpr host::Keystroke kAltA{0, 30};
constexpr host::Keystroke kShiftTab{0, 15};
// Ordinary keys by their codes.
constexpr host::Keystroke ctrl(std::uint8_t code) {
  return {code, 0};
}
constexpr host::Keystroke kEnter{13, 0};
constexpr host::Keystroke kBackspace{8, 0};
constexpr host::Keystroke kTab{9, 0};
constexpr host::Keystroke kEsc{27, 0};
constexpr host::Keystroke kCtrlC{3, 0};

// One entry of a script: a run of typed characters or one keystroke.
struct KeyItem {
  KeyItem(const char* typed) : typed(typed) {}
  KeyItem(std::string typed) : typed(std::move(typed)) {}
  KeyItem(host::Keystroke key) : key(key), is_key(true) {}
  std::string typed;
  host::Keystroke key{};
  bool is_key = false;
};

using KeyScript = std::vector<KeyItem>;

inline void press(host::ScriptedKeys& keys, const KeyScript& script) {
  for (const KeyItem& item : script) {
    if (item.is_key) {
      keys.press(item.key);
    } else {
      keys.type(item.typed);
    }
  }
}

}  // namespace graf::testing

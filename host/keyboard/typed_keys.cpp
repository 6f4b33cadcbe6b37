/*
 * Turns typed Unicode text into keystrokes one character at a time, so a character that gives none
 * never stops those after it.
 */
#include "host/keyboard/typed_keys.h"

#include "host/text/base_letters.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {

std::optional<Keystroke> typedKey(char32_t ch) {
  // 0xA0, the no-break space, already passes this test.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || isCombiningMark(ch)) return std::nullopt;
  if (const auto code = typedCp437(ch)) return Keystroke{*code, 0};
  return kRefusedKey;
}

std::vector<Keystroke> typedKeys(std::string_view utf8) {
  std::vector<Keystroke> keys;
  for (const char32_t ch : utf8CodePoints(utf8)) {
    if (const auto key = typedKey(ch)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace graf::host

#include "host/text/clipboard_text.h"

#include "host/text/text_grid.h"
#include "host/text/unicode_to_cp437.h"

namespace graf::host {

std::string pastedKeys(std::string_view utf8) {
  // A line end would accept the answer: the paste ends there instead.
  utf8 = utf8.substr(0, utf8.find_first_of("\r\n"));
  std::string keys = utf8ToTypedCp437(utf8);
  if (keys.size() > kMaxPastedKeys) keys.resize(kMaxPastedKeys);
  return keys;
}

std::string copiedText(const Display::TextRows& rows) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string codes = rows(row);
    codes.erase(codes.find_last_not_of(' ') + 1);
    text += cp437ToUtf8(codes);
    text += '\n';
  }
  return text;
}

}  // namespace graf::host

#pragma once

// What the page sends the worker through the shared inbox, one message after another:
// a type byte, a 16-bit little-endian length and that many bytes of payload.
//   key:  flags (1 shift, 2 ctrl, 4 alt, 8 Num Lock, 16 repeat), the length of `code`,
//         `code`, then `key` (the KeyboardEvent's two names, UTF-8)
//   file: the length of the name, the name, then the file's bytes (an imported file)
//   text: flags (1 paste), then UTF-8 text that came without a key event (an input
//         method, an on-screen keyboard, dictation, the clipboard)
//   delete: the name of a file the user deleted from drive C:

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/keyboard/logical_key.h"

namespace graf::host {

struct InboxKey {
  std::string code;
  std::string key;
  Modifiers mods;
  bool repeat = false;
};

struct InboxFile {
  std::string name;
  std::string bytes;
};

struct InboxText {
  std::string utf8;
  bool paste = false;
};

struct InboxDelete {
  std::string name;
};

using InboxMessage = std::variant<InboxKey, InboxFile, InboxText, InboxDelete>;

// Collects the inbox's bytes as they come, in pieces of any size, and gives whole
// messages. A message of an unknown type or with a malformed payload is skipped.
class InboxReader {
 public:
  void add(std::string_view bytes) { pending_.append(bytes); }
  std::optional<InboxMessage> next();

 private:
  std::string pending_;
  std::size_t at_ = 0;
};

}  // namespace graf::host

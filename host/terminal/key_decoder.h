#pragma once

// Terminal input decoded: the legacy sequences of xterm-compatible terminals, the Linux
// console and tmux, xterm's modifyOtherKeys, the kitty keyboard protocol, UTF-8 text, and
// the terminal's answers to our queries. Bytes may arrive in any number of reads; an
// unfinished sequence waits for the next read, or for timeout() when none comes (a lone
// Esc).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/keyboard/logical_key.h"

namespace graf::host {

// An answer of the terminal: a control sequence (CSI, with its private prefix such as
// '?', its numbers, intermediates and final byte) or a device control string (DCS).
struct TerminalReply {
  bool dcs = false;
  char prefix = 0;
  std::vector<int> params;
  std::string intermediates;
  char final = 0;
  std::string body;  // a DCS's text
};

struct TerminalInput {
  enum class Kind { kKey, kText, kReply, kPaste };
  Kind kind = Kind::kKey;
  LogicalKey key = LogicalKey::kNone;  // kKey
  Modifiers mods;
  bool repeat = false;
  char32_t text = 0;  // kText: a printable character
  TerminalReply reply;
  std::string pasted;  // kPaste: the bracketed text as it came, UTF-8
};

class KeyDecoder {
 public:
  // Decodes what the bytes complete; an unfinished sequence is kept for the next call.
  std::vector<TerminalInput> feed(std::string_view bytes);
  // Whether bytes of an unfinished sequence are waiting.
  bool pending() const { return !buffer_.empty(); }
  // No more bytes came in time: what waits is taken as typed (Esc, Alt+[ and so on).
  std::vector<TerminalInput> timeout();
  // The next CSI row ; column R is the answer to a cursor position query, not the
  // F3 with modifiers that it is otherwise.
  void expectPositionReport() { expect_position_ = true; }

 private:
  // Decodes one item at the start of `buffer_`; returns the bytes it used, 0 when the
  // item is unfinished (and `force` is false).
  std::size_t decodeOne(std::string_view bytes, bool force, std::vector<TerminalInput>& out);
  std::size_t decodeEscape(std::string_view bytes, bool force, std::vector<TerminalInput>& out);

  std::string buffer_;
  bool expect_position_ = false;
  // Inside a bracketed paste: everything up to its end is text, escapes included.
  bool in_paste_ = false;
  std::string pasted_;
};

}  // namespace graf::host

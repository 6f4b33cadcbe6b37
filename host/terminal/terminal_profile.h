#pragma once

// What graf takes a terminal to be before it asks it anything: the character set from
// the locale, and from TERM and its terminfo entry whether it can be drawn on at all, with
// how many colours, on an alternate screen, with a cursor of its own shape.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/terminfo.h"

namespace graf::host {

// UTF-8, or ASCII alone (no byte above 0x7F: in an 8-bit character set the bytes of a
// UTF-8 character include C1 controls).
enum class Charset { kUtf8, kAscii };

// `--terminal-charset=utf8|ascii`; nothing for another text.
std::optional<Charset> parseCharset(std::string_view text);

// UTF-8 where the locale's codeset (LC_ALL, else LC_CTYPE, else LANG) is UTF-8; ASCII
// elsewhere, the C locale included.
Charset charsetOfLocale(const std::function<const char*(const char*)>& env);

struct TerminalProfile {
  // Why the terminal cannot show the screen; empty when it can.
  std::string refusal;
  // What terminfo says (RGB or Tc count as 2^24); nothing for a terminal it does not know.
  std::optional<int> colours;
  bool alternate_screen = true;
  bool cursor_shapes = false;         // DECSCUSR known to work
  bool back_colour_erase = false;     // an erase with a background set fills with it
  std::string keypad_on, keypad_off;  // smkx and rmkx, sent only where terminfo has them
};

// The colour count of a terminal with 24-bit colour.
inline constexpr int kDirectColours = 1 << 24;

// The profile of terminal `term` with its terminfo entry (nothing when it has none): a
// dumb terminal, or one without cursor addressing, is refused; a terminal terminfo does
// not know is taken to be like xterm.
TerminalProfile profileOf(std::string_view term, const std::optional<TerminfoEntry>& entry);

// The profile of the terminal TERM names, looked up in the system's terminfo database.
TerminalProfile profileFromEnvironment(const std::function<const char*(const char*)>& env);

}  // namespace graf::host

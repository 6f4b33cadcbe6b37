/*
 * Works out, from environment variables and a terminfo entry, which character set to send and what
 * the terminal can do. A refusal is returned as text in the profile, and the fields after it keep
 * their defaults, so callers check it first.
 */
#include "host/terminal/terminal_profile.h"

#include <algorithm>
#include <cctype>

namespace graf::host {

std::optional<Charset> parseCharset(std::string_view text) {
  if (text == "utf8" || text == "utf-8") return Charset::kUtf8;
  if (text == "ascii") return Charset::kAscii;
  return std::nullopt;
}

Charset charsetOfLocale(const std::function<const char*(const char*)>& env) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = env(name);
    // A variable set to the empty text counts as unset: with LC_ALL empty and LANG=en_US.UTF-8,
    // LANG decides.
    if (v != nullptr && *v != '\0') {
      locale = v;
      break;
    }
  }
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return Charset::kAscii;
  std::string_view codeset = locale.substr(dot + 1);
  // Drops a modifier: "de_DE.UTF-8@euro" leaves "UTF-8", which becomes "utf8" below. Without an @
  // the whole rest is kept.
  codeset = codeset.substr(0, codeset.find('@'));
  // "UTF-8", "utf8", "UTF8" alike.
  std::string name;
  for (const char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name == "utf8" ? Charset::kUtf8 : Charset::kAscii;
}

TerminalProfile profileOf(std::string_view term, const std::optional<TerminfoEntry>& entry) {
  TerminalProfile profile;
  if (term == "dumb") {
    profile.refusal = "TERM=dumb cannot place the cursor";
    return profile;
  }
  if (!entry) {
    // No entry: an xterm-like terminal (most are), known to take cursor shapes where its
    // name says it is one of the families that do.
    for (const std::string_view family : {"xterm", "tmux", "foot", "kitty", "alacritty", "wezterm",
                                          "rxvt-unicode", "vte", "gnome", "konsole"}) {
      // A prefix match, so "xterm-256color" counts as xterm. The colour count stays unset here,
      // which means unknown and not zero.
      if (term.rfind(family, 0) == 0) profile.cursor_shapes = true;
    }
    return profile;
  }
  if (!entry->cursor_addressing) {
    profile.refusal = "TERM=" + std::string(term) + " cannot place the cursor";
    return profile;
  }
  // A negative count becomes 0, a definite answer of no colour, unlike the unset value of a
  // terminal without an entry.
  profile.colours = entry->colours < 0 ? 0 : entry->colours;
  // Direct colour only ever raises the count: an entry with 256 colours and the flag ends at 2^24.
  if (entry->direct_colour) profile.colours = std::max(*profile.colours, kDirectColours);
  profile.back_colour_erase = entry->back_colour_erase;
  profile.keypad_on = entry->keypad_on;
  profile.keypad_off = entry->keypad_off;
  profile.alternate_screen = entry->alternate_screen;
  profile.cursor_shapes = entry->cursor_shapes;
  return profile;
}

TerminalProfile profileFromEnvironment(const std::function<const char*(const char*)>& env) {
  const char* term = env("TERM");
  // An unset TERM becomes an empty name, since a string_view must not be built from a null
  // pointer.
  const std::string_view name = term != nullptr ? term : "";
  return profileOf(name, findTerminfo(name, terminfoDirectories(env)));
}

}  // namespace graf::host

#pragma once

// What a terminal's terminfo entry says about the few capabilities graf needs, read from
// the compiled entries of the system's database (the format tic writes), so that no
// terminal library is linked for three answers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace graf::host {

struct TerminfoEntry {
  bool cursor_addressing = false;  // cup
  bool alternate_screen = false;   // smcup
  bool reverse_video = false;      // rev
  bool cursor_shapes = false;      // Ss, the extended capability for DECSCUSR
  bool back_colour_erase = false;  // bce: an erase fills with the background in force
  bool direct_colour = false;      // RGB or Tc, the extended capabilities of 24-bit colour
  int colours = -1;                // colors; -1 when the entry gives none
  // smkx and rmkx: keypad-transmit on and off (empty when the entry has none). Some
  // terminals send the editing keys in their transmit forms only while it is on.
  std::string keypad_on, keypad_off;
};

// The entry in the bytes of a compiled terminfo file; nothing when they are not one.
std::optional<TerminfoEntry> parseTerminfo(std::string_view bytes);

// The directories searched, in order: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS (an empty
// element standing for the system's), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo.
std::vector<std::string> terminfoDirectories(const std::function<const char*(const char*)>& env);

// The entry of terminal `name` in the first directory that has one; nothing for an
// unknown terminal, or a name that could reach outside the database.
std::optional<TerminfoEntry> findTerminfo(std::string_view name,
                                          const std::vector<std::string>& directories);

}  // namespace graf::host

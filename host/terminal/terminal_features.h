#pragma once

// What the terminal can do, from its answers to one batch of queries (the kitty keyboard
// flags, synchronized output, 24-bit colour, the device attributes last: every terminal
// answers that one, so its answer ends the wait) and from the environment.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/cell_decomposition.h"
#include "host/terminal/cell_writer.h"
#include "host/terminal/key_decoder.h"

namespace graf::host {

struct TerminalFeatures {
  bool kitty_keys = false;    // answers CSI ? u
  bool synchronized = false;  // mode 2026 is known to it
  bool truecolour = false;    // says it has 24-bit colour (XTGETTCAP RGB)
  bool sixel = false;         // device attribute 4
  bool answered = false;      // the device attributes came: nothing more will

  // Takes one answer; false when it was none of ours.
  bool take(const TerminalReply& reply);
};

// The queries, in one write; the device attributes come last.
std::string featureQueries();

// `--terminal-colors=24bit|256|16|none`; nothing for another text.
std::optional<ColourDepth> parseColourDepth(std::string_view text);

// The colours to draw with: the override when given; none under NO_COLOR; 24-bit where
// COLORTERM says so (under tmux, which sets it in every pane, only when the terminal
// confirms it); 256 where TERM or tmux says so; else the 16 standard colours.
ColourDepth chooseColourDepth(const std::function<const char*(const char*)>& env,
                              const TerminalFeatures& features,
                              std::optional<ColourDepth> override_depth);

// The Linux console's fonts have only the half blocks; every other terminal is taken to
// have all of them.
BlockElements blockElementsFor(const std::function<const char*(const char*)>& env);

}  // namespace graf::host

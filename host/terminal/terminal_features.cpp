#include "host/terminal/terminal_features.h"

#include <algorithm>
#include <cstring>

namespace graf::host {

bool TerminalFeatures::take(const TerminalReply& reply) {
  if (reply.dcs) {
    // XTGETTCAP: "1+r" and the hex of the name when the terminal has it.
    if (reply.body.rfind("1+r524742", 0) == 0 || reply.body.rfind("1+r5463", 0) == 0) {
      truecolour = true;
      return true;
    }
    return reply.body.find("+r") != std::string::npos;
  }
  if (reply.prefix == 0 && reply.final == 't' && reply.intermediates.empty() &&
      reply.params.size() == 3 && reply.params[0] == 6) {
    // Height first; a terminal without pixels (tmux without them) answers zeros.
    if (reply.params[1] > 0 && reply.params[2] > 0)
      cell = CellSize{reply.params[2], reply.params[1]};
    return true;
  }
  if (reply.prefix == 0 && reply.final == 'R' && reply.params.size() == 2) {
    probe_column = reply.params[1];
    return true;
  }
  if (reply.prefix == '>' && reply.final == 'm' && !reply.params.empty() && reply.params[0] == 4) {
    modify_other_keys = reply.params.size() > 1 ? reply.params[1] : 0;
    return true;
  }
  if (reply.prefix != '?') return false;
  if (reply.final == 'S' && reply.params.size() == 4 && reply.params[0] == 2) {
    // Item 2 (sixel geometry), status 0 (success), then width and height.
    if (reply.params[1] == 0 && reply.params[2] > 0 && reply.params[3] > 0) {
      graphics_limit = GraphicsLimit{reply.params[2], reply.params[3]};
    }
    return true;
  }
  if (reply.final == 'u' && reply.intermediates.empty()) {
    kitty_keys = true;
    return true;
  }
  if (reply.final == 'y' && reply.intermediates == "$" && !reply.params.empty() &&
      reply.params[0] == 2026) {
    // 1 set, 2 reset: known either way; 0 and 4 are not.
    synchronized = reply.params.size() > 1 && (reply.params[1] == 1 || reply.params[1] == 2);
    return true;
  }
  if (reply.final == 'c' && reply.intermediates.empty()) {
    sixel = std::find(reply.params.begin() + (reply.params.empty() ? 0 : 1), reply.params.end(),
                      4) != reply.params.end();
    answered = true;
    return true;
  }
  return false;
}

std::string featureQueries(bool width_probe, bool graphics) {
  std::string queries =
      "\x1b[?u"              // kitty keyboard flags
      "\x1b[?2026$p"         // synchronized output
      "\x1bP+q524742\x1b\\"  // XTGETTCAP RGB
      "\x1bP+q5463\x1b\\"    // XTGETTCAP Tc
      "\x1b[16t"             // the cell size in pixels
      "\x1b[?4m";            // XTQMODKEYS: the modifyOtherKeys level
  // A box drawing line, the commonest ambiguous-width character of the screen.
  if (graphics) queries += "\x1b[?2;1;0S";  // XTSMGRAPHICS: the sixel geometry in force
  if (width_probe) queries += "\x1b[H\xe2\x94\x80\x1b[6n";
  return queries + "\x1b[c";  // device attributes, last
}

CellSize chooseCellSize(const TerminalFeatures& features, int rows, int columns, int x_pixels,
                        int y_pixels) {
  if (features.cell) return *features.cell;
  // At least one pixel per cell is required, which also rules out zeros and keeps both quotients
  // from being 0. Remainders are dropped: 1285 pixels over 160 columns give 8.
  if (rows > 0 && columns > 0 && x_pixels >= columns && y_pixels >= rows) {
    return {x_pixels / columns, y_pixels / rows};
  }
  return {};
}

std::optional<ColourDepth> parseColourDepth(std::string_view text) {
  if (text == "24bit" || text == "truecolor") return ColourDepth::kTrueColour;
  if (text == "256") return ColourDepth::k256;
  if (text == "16") return ColourDepth::k16;
  if (text == "none") return ColourDepth::kNone;
  return std::nullopt;
}

ColourDepth chooseColourDepth(const std::function<const char*(const char*)>& env,
                              const TerminalFeatures& features,
                              std::optional<ColourDepth> override_depth,
                              std::optional<int> terminfo_colours) {
  if (override_depth) return *override_depth;
  const auto value = [&](const char* name) -> std::string_view {
    const char* v = env(name);
    return v ? v : "";
  };
  if (!value("NO_COLOR").empty()) return ColourDepth::kNone;
  const bool tmux = !value("TMUX").empty();
  const std::string_view colorterm = value("COLORTERM");
  const bool says_truecolour = colorterm == "truecolor" || colorterm == "24bit";
  if (features.truecolour) return ColourDepth::kTrueColour;
  // A VT100 shows coloured blanks as blanks: its bars must be reverse video.
  if (terminfo_colours && *terminfo_colours < 8 && !tmux) return ColourDepth::kNone;
  // A direct-colour entry (xterm-direct, tmux-direct) is the user's own choice of TERM.
  if (terminfo_colours && *terminfo_colours >= kDirectColours) return ColourDepth::kTrueColour;
  if (says_truecolour && !tmux) return ColourDepth::kTrueColour;
  const std::string_view term = value("TERM");
  if (tmux || term.find("256color") != std::string_view::npos ||
      term.find("direct") != std::string_view::npos || says_truecolour ||
      (terminfo_colours && *terminfo_colours >= 256)) {
    return ColourDepth::k256;
  }
  return ColourDepth::k16;
}

std::optional<BlockElements> parseBlockElements(std::string_view text) {
  if (text == "eighths") return BlockElements::kEighths;
  if (text == "halves") return BlockElements::kHalves;
  if (text == "cells") return BlockElements::kCells;
  return std::nullopt;
}

BlockElements blockElementsFor(const std::function<const char*(const char*)>& env) {
  const char* term = env("TERM");
  // Only the first five characters count, so "linux-16color" gets half blocks too; an unset TERM
  // gets eighths.
  return term != nullptr && std::strncmp(term, "linux", 5) == 0 ? BlockElements::kHalves
                                                                : BlockElements::kEighths;
}

}  // namespace graf::host

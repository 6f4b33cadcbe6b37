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
#include "host/terminal/sixel_encoder.h"

namespace graf::host {

struct TerminalFeatures {
  bool kitty_keys = false;       // answers CSI ? u
  bool synchronized = false;     // mode 2026 is known to it
  bool truecolour = false;       // says it has 24-bit colour (XTGETTCAP RGB)
  bool sixel = false;            // device attribute 4
  bool answered = false;         // the device attributes came: nothing more will
  std::optional<CellSize> cell;  // the character cell in pixels (CSI 16 t)
  // The largest sixel image it shows (XTSMGRAPHICS), where it says.
  std::optional<GraphicsLimit> graphics_limit;
  // xterm's modifyOtherKeys level as the terminal reports it (XTQMODKEYS); nothing when
  // it does not know the mode.
  std::optional<int> modify_other_keys;
  // The column the cursor reached after the width probe's one character from column 1.
  std::optional<int> probe_column;
  // The probe character took two cells: ambiguous-width characters are wide here.
  bool wide_ambiguous() const { return probe_column && *probe_column >= 3; }

  // Takes one answer; false when it was none of ours.
  bool take(const TerminalReply& reply);
};

// The queries, in one write; the device attributes come last. With `width_probe`, one
// ambiguous-width character is printed at the top-left corner and the cursor position
// asked for after it; with `graphics`, the sixel graphics' limit is asked for too (only
// then: a terminal that knows no private form of CSI S may scroll).
std::string featureQueries(bool width_probe = false, bool graphics = false);
// The question about the cell size alone (asked again after a resize).
inline constexpr const char* kCellSizeQuery = "\x1b[16t";

// How graf draws in the terminal: as cells, as sixel pixels, or as pixels where the
// terminal shows them and as cells elsewhere.
enum class TerminalDrawing { kCells, kPixels, kAuto };

// The cell size to scale the pixels to: the terminal's answer; else the window's pixels
// over its cells (TIOCGWINSZ) when the terminal fills them in; else 8x16.
CellSize chooseCellSize(const TerminalFeatures& features, int rows, int columns, int x_pixels,
                        int y_pixels);

// `--terminal-colors=24bit|256|16|none`; nothing for another text.
std::optional<ColourDepth> parseColourDepth(std::string_view text);

// The colours to draw with: the override when given; none under NO_COLOR; 24-bit where
// COLORTERM says so (under tmux, which sets it in every pane, only when the terminal
// confirms it); 256 where TERM or tmux says so; else the 16 standard colours.
// `terminfo_colours` is what the terminal's terminfo entry says (nothing when it has none):
// fewer than 8 is no colour, whatever COLORTERM says; 2^24 or more 24-bit colour; 256 or
// more the 256-colour table.
ColourDepth chooseColourDepth(const std::function<const char*(const char*)>& env,
                              const TerminalFeatures& features,
                              std::optional<ColourDepth> override_depth,
                              std::optional<int> terminfo_colours = std::nullopt);

// The Linux console's fonts have only the half blocks; every other terminal is taken to
// have all of them.
BlockElements blockElementsFor(const std::function<const char*(const char*)>& env);

// `--terminal-blocks=eighths|halves|cells`; nothing for another text.
std::optional<BlockElements> parseBlockElements(std::string_view text);

}  // namespace graf::host

#pragma once

// The whole console on the headless host, for tests: a readable frame, scripted keys on
// a virtual clock, captured standard streams.

#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "host/headless/headless_host.h"
#include "support/fault_files.h"

namespace graf::testing {

// One step of a key script: it runs when the program waits with nothing queued.
using ProgramStep = host::ScriptedKeys::Step;

struct HeadlessConsole {
  // Standard input is the console unless `redirected_input` is given; the files are an
  // in-memory disk unless `disk` is given.
  explicit HeadlessConsole(std::optional<std::string> redirected_input = std::nullopt,
                           host::HostFiles* disk = nullptr);

  FaultFiles files;
  host::HeadlessHost headless;
  host::VirtualClock& clock;
  host::HeadlessDisplay& display;
  host::ScriptedKeys& keys;
  host::VirtualTone& tone;
  host::CapturedStreams& streams;
  host::Host& host;
  std::unique_ptr<console::Console> console;

  console::Screen& screen() { return console->screen(); }
};

// The characters of a text row, read back by matching each cell against the font; a
// cell that matches no glyph reads as '?'. Trailing blanks are kept (80 characters).
std::string rowText(const console::Screen& screen, int row);
// The same with trailing blanks removed.
std::string rowTrimmed(const console::Screen& screen, int row);
// The colour of the lit pixels of a cell (0 when none is lit).
int cellColour(const console::Screen& screen, int row, int column);
int pixel(const console::Screen& screen, int x, int y);

}  // namespace graf::testing

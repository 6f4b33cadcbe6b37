// The back ends of the Windows build.

#include <iostream>
#include <string>

#include "app/launch/launch.h"
#include "app/launch/run_on.h"
#include "host/terminal/terminal_features.h"
#include "host/terminal/terminal_profile.h"
#include "host/windows/console_host.h"
#include "host/windows/console_modes.h"
#include "host/windows/windows_host.h"

namespace graf::app {

// The Windows console, where it takes virtual-terminal sequences.
int runTerminal(const HostOptions& options, const Start& start) {
  // A console that cannot show the screen is told in one line, before anything is opened.
  {
    host::ConsoleModes modes(host::processConsoleModes());
    if (const std::string why = modes.take(); !why.empty()) {
      std::cerr << "graf: the console cannot show the screen (" << why
                << "); run graf for a window, or graf --headless to go without a screen\n";
      return 1;
    }
  }
  host::ConsoleHost console({.start_directory = start.directory,
                             .colours = host::parseColourDepth(options.terminal_colours),
                             .charset = host::parseCharset(options.terminal_charset),
                             .blocks = host::parseBlockElements(options.terminal_blocks),
                             .snapshot_png = options.snapshot_png,
                             .wav = options.wav});
  return runOn(console, start);
}

// The window of the Windows build: GDI and waveOut, no module to load.
int runWindow(const HostOptions& options, const Start& start) {
  host::WindowsHost window({.scale = options.scale,
                            .fullscreen = options.fullscreen,
                            .start_directory = start.directory,
                            .snapshot_png = options.snapshot_png,
                            .wav = options.wav});
  return runOn(window, start);
}

}  // namespace graf::app

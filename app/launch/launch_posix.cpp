// The back ends of a POSIX build: the terminal, and the window when one can be had.

#include <iostream>
#include <string>

#include "app/launch/launch.h"
#include "app/launch/run_on.h"
#include "app/launch/window_choice.h"
#include "host/sdl/window_module.h"
#include "host/terminal/terminal_features.h"
#include "host/terminal/terminal_host.h"
#include "host/text/printable_text.h"

namespace graf::app {

namespace {

host::TerminalDrawing drawingOf(const std::string& name) {
  if (name == "pixels") return host::TerminalDrawing::kPixels;
  if (name == "auto") return host::TerminalDrawing::kAuto;
  return host::TerminalDrawing::kCells;
}

// `sound` is the window module when one is loaded: it has the sound device.
int runTerminalWith(const HostOptions& options, const Start& start, host::WindowModule* sound) {
  // A terminal that cannot show the screen is the host's failure, told in one line.
  if (const std::string why = host::terminalRefusal(); !why.empty()) {
    std::cerr << "graf: the terminal cannot show the screen (" << host::printableText(why) << ")\n";
    return 1;
  }
  host::TerminalOptions terminal_options{
      .start_directory = start.directory,
      .colours = host::parseColourDepth(options.terminal_colours),
      .drawing = drawingOf(options.terminal_drawing),
      .charset = host::parseCharset(options.terminal_charset),
      .blocks = host::parseBlockElements(options.terminal_blocks),
      .snapshot_png = options.snapshot_png,
      .wav = options.wav};
  // The tune and the bell through the sound device, as in the window; the module is
  // loaded when the program first plays, after its first screen has been shown.
  terminal_options.sound_device = [sound](host::WavWriter* wav, std::string& why_not) mutable {
    if (sound == nullptr) {
      LoadedWindowModule loaded = loadWindowModule();
      sound = loaded.module;
      why_not = loaded.failure;
    }
    return sound != nullptr ? sound->openSoundDevice(wav, why_not) : nullptr;
  };
  host::TerminalHost terminal(terminal_options);
  return runOn(terminal, start);
}

}  // namespace

int runTerminal(const HostOptions& options, const Start& start) {
  return runTerminalWith(options, start, nullptr);
}

int runWindow(const HostOptions& options, const Start& start) {
  WindowAttempt attempt = tryWindow({.scale = options.scale,
                                     .fullscreen = options.fullscreen,
                                     .start_directory = start.directory,
                                     .snapshot_png = options.snapshot_png,
                                     .wav = options.wav});
  if (attempt.window) return runOn(*attempt.window, start);
  // No display here, or no window module: the terminal graf was started from serves.
  const bool in_terminal = terminalAtHand();
  if (!options.window && in_terminal && host::terminalRefusal().empty()) {
    const int status = runTerminalWith(options, start, attempt.module);
    std::cerr << ranInTerminalLine(attempt.why_not);
    return status;
  }
  std::cerr << noWindowLine(attempt.why_not, in_terminal);
  return 1;
}

}  // namespace graf::app

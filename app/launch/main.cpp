// Builds one host from the host options, hands it to the console and runs the program.

#include <filesystem>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/launch/host_options.h"
#include "app/launch/render_report.h"
#include "app/launch/start_place.h"
#include "app/program.h"
#include "console/console.h"
#include "host/headless/headless_host.h"
#include "host/text/printable_text.h"
#ifdef _WIN32
#include "host/windows/console_host.h"
#include "host/windows/console_modes.h"
#include "host/windows/documents_folder.h"
#include "host/windows/end_signals.h"
#include "host/windows/windows_host.h"
#else
#include "host/posix/documents_folder.h"
#include "host/posix/end_signals.h"
#include "host/sdl/window_module.h"
#include "host/terminal/terminal_features.h"
#include "host/terminal/terminal_host.h"
#endif
#ifndef _WIN32
#include "app/launch/window_choice.h"
#endif

namespace {

using graf::app::HostOptions;
using graf::app::Start;

// Runs the program on one assembled back end and lets it report what it left undone: a
// snapshot, a recording or a Print Screen picture that could not be written makes a run
// that ended well end with status 1 (a signal's status stays, as shells expect).
template <typename BackEnd>
int runOn(BackEnd& back_end, const Start& start) {
  int status = 0;
  {
    graf::console::Console console(back_end.host());
    graf::app::Program program(console, start.first_graph);
    status = program.run();
  }
  const bool records_whole = back_end.finish();
  return status == 0 && !records_whole ? 1 : status;
}

int runHeadless(const HostOptions& options, const Start& start) {
  graf::host::HeadlessHost headless({.start_directory = start.directory,
                                     .snapshot_png = options.snapshot_png,
                                     .wav = options.wav});
  return runOn(headless, start);
}

#ifdef _WIN32
// The Windows console, where it takes virtual-terminal sequences.
int runTerminal(const HostOptions& options, const Start& start) {
  // A console that cannot show the screen is told in one line, before anything is opened.
  {
    graf::host::ConsoleModes modes(graf::host::processConsoleModes());
    if (const std::string why = modes.take(); !why.empty()) {
      std::cerr << "graf: the console cannot show the screen (" << why
                << "); run graf for a window, or graf --headless to go without a screen\n";
      return 1;
    }
  }
  graf::host::ConsoleHost console({.start_directory = start.directory,
                                   .snapshot_png = options.snapshot_png,
                                   .wav = options.wav});
  return runOn(console, start);
}

// The window of the Windows build: GDI and waveOut, no module to load.
int runWindow(const HostOptions& options, const Start& start) {
  graf::host::WindowsHost window({.scale = options.scale,
                                  .fullscreen = options.fullscreen,
                                  .start_directory = start.directory,
                                  .snapshot_png = options.snapshot_png,
                                  .wav = options.wav});
  return runOn(window, start);
}
#else
graf::host::TerminalDrawing drawingOf(const std::string& name) {
  if (name == "pixels") return graf::host::TerminalDrawing::kPixels;
  if (name == "auto") return graf::host::TerminalDrawing::kAuto;
  return graf::host::TerminalDrawing::kCells;
}

// `sound` is the window module when one is loaded: it has the sound device.
int runTerminal(const HostOptions& options, const Start& start,
                graf::host::WindowModule* sound = nullptr) {
  // A terminal that cannot show the screen is the host's failure, told in one line.
  if (const std::string why = graf::host::terminalRefusal(); !why.empty()) {
    std::cerr << "graf: the terminal cannot show the screen (" << graf::host::printableText(why)
              << ")\n";
    return 1;
  }
  graf::host::TerminalOptions terminal_options{
      .start_directory = start.directory,
      .colours = graf::host::parseColourDepth(options.terminal_colours),
      .drawing = drawingOf(options.terminal_drawing),
      .charset = graf::host::parseCharset(options.terminal_charset),
      .blocks = graf::host::parseBlockElements(options.terminal_blocks),
      .snapshot_png = options.snapshot_png,
      .wav = options.wav};
  // The tune and the bell through the sound device, as in the window; the module is
  // loaded when the program first plays, after its first screen has been shown.
  terminal_options.sound_device = [sound](graf::host::WavWriter* wav,
                                          std::string& why_not) mutable {
    if (sound == nullptr) {
      graf::app::LoadedWindowModule loaded = graf::app::loadWindowModule();
      sound = loaded.module;
      why_not = loaded.failure;
    }
    return sound != nullptr ? sound->openSoundDevice(wav, why_not) : nullptr;
  };
  graf::host::TerminalHost terminal(terminal_options);
  return runOn(terminal, start);
}

int runWindow(const HostOptions& options, const Start& start) {
  graf::app::WindowAttempt attempt = graf::app::tryWindow({.scale = options.scale,
                                                           .fullscreen = options.fullscreen,
                                                           .start_directory = start.directory,
                                                           .snapshot_png = options.snapshot_png,
                                                           .wav = options.wav});
  if (attempt.window) return runOn(*attempt.window, start);
  // No display here, or no window module: the terminal graf was started from serves.
  const bool in_terminal = graf::app::terminalAtHand();
  if (!options.window && in_terminal && graf::host::terminalRefusal().empty()) {
    const int status = runTerminal(options, start, attempt.module);
    std::cerr << graf::app::ranInTerminalLine(attempt.why_not);
    return status;
  }
  std::cerr << graf::app::noWindowLine(attempt.why_not, in_terminal);
  return 1;
}
#endif

int runGraf(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = graf::app::parseHostOptions(args);
  if (std::holds_alternative<graf::app::ShowHelp>(parsed)) {
    std::cout << graf::app::helpText();
    return 0;
  }
  if (std::holds_alternative<graf::app::ShowVersion>(parsed)) {
    std::cout << "graf " << GRAF_VERSION << "\n";
    return 0;
  }
  if (const auto* bad = std::get_if<graf::app::BadOptions>(&parsed)) {
    std::cerr << "graf: " << graf::host::printableText(bad->message) << "\n"
              << graf::app::usageLine() << "\n";
    return 2;
  }
  const auto& options = std::get<HostOptions>(parsed);
  const graf::host::EndSignals signals;
  if (options.render) {
    return graf::app::renderGraphsToStandardError(options.render_graphs, options.render_out,
                                                  options.render_jobs);
  }
  std::filesystem::path documents;
  if (options.dir_documents) {
    std::string why;
    if (const auto folder = graf::host::documentsFolder("graf", why)) {
      documents = *folder;
    } else {
      std::cerr << "graf: no documents folder (" << graf::host::printableText(why)
                << "); keeping files here\n";
    }
  }
  std::error_code ec;
  if (!options.start_directory.empty() &&
      !std::filesystem::is_directory(options.start_directory, ec)) {
    std::cerr << "graf: --dir " << graf::host::printableText(options.start_directory)
              << " is not a directory\n"
              << graf::app::usageLine() << "\n";
    return 2;
  }
  const Start start = graf::app::startFrom(options, documents);
  if (options.terminal) return runTerminal(options, start);
  return options.headless ? runHeadless(options, start) : runWindow(options, start);
}

}  // namespace

int main(int argc, char** argv) {
  // A host that cannot be set up (no descriptor, thread or memory to be had) is a line
  // and a failure, never an abort: the back ends' guards have restored what they took.
  try {
    return runGraf(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "graf: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "graf: " << graf::host::printableText(e.what()) << "\n";
  }
  return 1;
}

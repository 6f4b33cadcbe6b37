// Builds one host from the host options, hands it to the console and runs the program.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/launch/host_options.h"
#include "app/launch/render_report.h"
#include "app/launch/start_place.h"
#include "app/program.h"
#include "console/console.h"
#include "host/headless/headless_host.h"
#include "host/posix/documents_folder.h"
#include "host/posix/end_signals.h"
#include "host/terminal/terminal_features.h"
#include "host/terminal/terminal_host.h"
#include "host/text/font.h"
#if GRAF_WITH_WINDOW
#include "host/sdl/sdl_audio.h"
#include "host/sdl/window_host.h"
#endif

namespace {

using graf::app::HostOptions;
using graf::app::Start;

// Runs the program on one assembled back end and lets it report what it left undone.
template <typename BackEnd>
int runOn(BackEnd& back_end, const Start& start) {
  int status = 0;
  {
    graf::console::Console console(back_end.host());
    graf::app::Program program(console, start.first_graph);
    status = program.run();
  }
  back_end.finish();
  return status;
}

int runHeadless(const HostOptions& options, const Start& start) {
  graf::host::HeadlessHost headless({.start_directory = start.directory,
                                     .snapshot_png = options.snapshot_png,
                                     .wav = options.wav});
  return runOn(headless, start);
}

graf::host::TerminalDrawing drawingOf(const std::string& name) {
  if (name == "pixels") return graf::host::TerminalDrawing::kPixels;
  if (name == "auto") return graf::host::TerminalDrawing::kAuto;
  return graf::host::TerminalDrawing::kCells;
}

int runTerminal(const HostOptions& options, const Start& start) {
  graf::host::TerminalOptions terminal_options{
      .start_directory = start.directory,
      .colours = graf::host::parseColourDepth(options.terminal_colours),
      .drawing = drawingOf(options.terminal_drawing),
      .snapshot_png = options.snapshot_png,
      .wav = options.wav};
#if GRAF_WITH_WINDOW
  // The tune and the bell through the sound device, as in the window.
  terminal_options.sound_device =
      [](graf::host::WavWriter* wav) -> std::unique_ptr<graf::host::ToneOutput> {
    auto audio = std::make_unique<graf::host::SdlAudio>(wav);
    if (!audio->hasDevice()) return nullptr;
    return audio;
  };
#endif
  graf::host::TerminalHost terminal(terminal_options);
  return runOn(terminal, start);
}

int runWindow(const HostOptions& options, const Start& start) {
#if GRAF_WITH_WINDOW
  graf::host::WindowHost window({.scale = options.scale,
                                 .fullscreen = options.fullscreen,
                                 .start_directory = start.directory,
                                 .snapshot_png = options.snapshot_png,
                                 .wav = options.wav});
  return runOn(window, start);
#else
  (void)options;
  (void)start;
  std::cerr << "graf: this build has no window; run graf --terminal or graf --headless\n";
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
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
    std::cerr << "graf: " << bad->message << "\n" << graf::app::usageLine() << "\n";
    return 2;
  }
  const auto& options = std::get<HostOptions>(parsed);
  if (options.render)
    return graf::app::renderGraphsToStandardError(options.render_graphs, options.render_out);
  std::filesystem::path documents;
  if (options.dir_documents) {
    std::string why;
    if (const auto folder = graf::host::documentsFolder("graf", why)) {
      documents = *folder;
    } else {
      std::cerr << "graf: no documents folder (" << why << "); keeping files here\n";
    }
  }
  std::error_code ec;
  if (!options.start_directory.empty() &&
      !std::filesystem::is_directory(options.start_directory, ec)) {
    std::cerr << "graf: --dir " << options.start_directory << " is not a directory\n"
              << graf::app::usageLine() << "\n";
    return 2;
  }
  const Start start = graf::app::startFrom(options, documents);
  const graf::host::EndSignals signals;
  if (options.terminal) return runTerminal(options, start);
  return options.headless ? runHeadless(options, start) : runWindow(options, start);
}

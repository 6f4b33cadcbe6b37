// Builds one host from the host options (the system's own back ends are in its launcher
// file), hands it to the console and runs the program.

#include <filesystem>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/launch/host_options.h"
#include "app/launch/launch.h"
#include "app/launch/render_report.h"
#include "app/launch/run_on.h"
#include "app/launch/session_start.h"
#include "app/launch/start_place.h"
#include "host/headless/headless_host.h"
#include "host/system/command_line.h"
#include "host/system/documents_folder.h"
#include "host/system/end_signals.h"
#include "host/system/messages.h"
#include "host/text/printable_text.h"

namespace {

using graf::app::HostOptions;
using graf::app::Start;

// The host outlives the run, since runOn() works on it by reference and its result becomes the
// exit status.
int runHeadless(const HostOptions& options, const Start& start) {
  graf::host::HeadlessHost headless({.start_directory = start.directory,
                                     .snapshot_png = options.snapshot_png,
                                     .wav = options.wav});
  return graf::app::runOn(headless, start);
}

// Returns the exit status: 0 for help and version, 2 for a bad command line, otherwise what the
// chosen run reports. Options are parsed before any host exists, so a mistyped option costs no
// setup.
int runGraf(int argc, char** argv) {
  const std::vector<std::string> args = graf::host::programArguments(argc, argv);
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
    // The message can quote an argument just as it was typed, so it goes through printableText()
    // first.
    std::cerr << "graf: " << graf::host::printableText(bad->message) << "\n"
              << graf::app::usageLine() << "\n";
    return 2;
  }
  // The other three alternatives have returned above, so this get cannot throw.
  const auto& options = std::get<HostOptions>(parsed);
  // Lives until the function returns and so spans rendering as well as every kind of session; the
  // render path polls EndSignals::caught() to abandon pictures not yet in place.
  const graf::host::EndSignals signals;
  if (options.render) {
    return graf::app::renderGraphsToStandardError(
        options.render_graphs, graf::host::pathFromText(options.render_out), options.render_jobs);
  }
  std::filesystem::path documents;
  // A missing documents folder is not fatal: the path stays empty and the run goes on after a
  // message.
  if (options.dir_documents) {
    std::string why;
    if (const auto folder = graf::host::documentsFolder("graf", why)) {
      documents = *folder;
    } else {
      std::cerr << "graf: no documents folder (" << graf::host::printableText(why)
                << "); keeping files here\n";
    }
  }
  // With an error code the directory test does not throw, so an unreadable path ends here with
  // status 2 and not in main's handler with 1.
  std::error_code ec;
  if (!options.start_directory.empty() &&
      !std::filesystem::is_directory(graf::host::pathFromText(options.start_directory), ec)) {
    std::cerr << "graf: --dir " << graf::host::printableText(options.start_directory)
              << " is not a directory\n"
              << graf::app::usageLine() << "\n";
    return 2;
  }
  Start start = graf::app::startFrom(options, documents);
  // Any status but 0 ends the run before a back end is started.
  if (const int status = graf::app::prepareSession(options, GRAF_VERSION, start.session, std::cerr))
    return status;
  // The parser lets at most one mode through and has already made an unwatched replay headless;
  // with no mode set, the window is tried.
  if (options.terminal) return graf::app::runTerminal(options, start);
  return options.headless ? runHeadless(options, start) : graf::app::runWindow(options, start);
}

}  // namespace

int main(int argc, char** argv) {
  // A host that cannot be set up (no descriptor, thread or memory to be had) is a line
  // and a failure, never an abort: the back ends' guards have restored what they took.
  graf::host::writeMessagesAsTheConsoleShows();
  try {
    return runGraf(argc, argv);
  } catch (const std::bad_alloc&) {
    // This handler must precede the one for std::exception, its base class. A fixed text is used,
    // as building a message could need memory again.
    std::cerr << "graf: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "graf: " << graf::host::printableText(e.what()) << "\n";
  }
  return 1;
}

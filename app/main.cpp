// Builds one host from the host options, hands it to the console and runs the program.

#include <iostream>
#include <string>
#include <vector>

#include "app/host_options.h"
#include "app/program.h"
#include "console/console.h"
#include "host/headless_display.h"
#include "host/process_streams.h"
#include "host/scripted_keys.h"
#include "host/virtual_clock.h"

namespace {

using graf::app::HostOptions;

class SilentTone final : public graf::host::ToneOutput {
 public:
  explicit SilentTone(graf::host::VirtualClock& clock) : clock_(clock) {}
  void start(graf::host::TickSink&) override {}
  void holdTick() override {}
  void releaseTick() override {}
  void waitTick() override { clock_.advanceOneTick(); }
  void stop() override {}

 private:
  graf::host::VirtualClock& clock_;
};

int runHeadless(const HostOptions&) {
  graf::host::VirtualClock clock;
  graf::host::HeadlessDisplay display;
  graf::host::ScriptedKeys keys(clock);
  SilentTone tone(clock);
  graf::host::ProcessStreams streams;
  graf::host::Host host{display, keys, tone, nullptr, streams, clock};
  graf::console::Console console(host);
  graf::app::Program program(console);
  return program.run();
}

int runWindow(const HostOptions& options) {
  (void)options;
  std::cerr << "graf: the window is not available in this build; try --headless\n";
  return 1;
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
  return options.headless ? runHeadless(options) : runWindow(options);
}

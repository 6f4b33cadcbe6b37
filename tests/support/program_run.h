#pragma once

// The whole program on the headless host: a script of keys and idle steps, then run.

#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/headless.h"

namespace graf::testing {

struct ProgramRun {
  explicit ProgramRun(std::optional<std::string> redirected_input = std::nullopt,
                      host::HostFiles* disk = nullptr, std::string first_graph = {})
      : h(std::move(redirected_input), disk), program(*h.console, std::move(first_graph)) {}

  // Types `keys` when the program next waits with nothing queued.
  ProgramRun& thenType(std::string keys) {
    h.keys.onIdle([keys](auto& k) { k.type(keys); });
    return *this;
  }
  // Runs `look` when the program next waits, then types `keys`.
  ProgramRun& thenLookAndType(std::function<void(console::Screen&)> look, std::string keys) {
    h.keys.onIdle([this, look, keys](auto& k) {
      look(h.screen());
      k.type(keys);
    });
    return *this;
  }
  ProgramRun& thenDo(ProgramStep step) {
    h.keys.onIdle(std::move(step));
    return *this;
  }

  int run() { return program.run(); }

  HeadlessConsole h;
  app::Program program;
};

// The rows 1..30 of the screen, trailing blanks removed.
std::vector<std::string> screenRows(const console::Screen& screen);

}  // namespace graf::testing

// Arbitrary keystroke streams typed at a text prompt on a headless console: no crash, and
// no answer longer than the edit line's 255 characters.
//
// Input: the first byte chooses how many keystrokes arrive together (1..32), so typed
// characters are batched in different ways; then every byte is an ordinary keystroke,
// except that 0 followed by a byte is the extended key with that scan code.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors/errors.h"
#include "host/headless/headless_host.h"

namespace {

using graf::host::Keystroke;

std::vector<Keystroke> decode(const std::uint8_t* data, std::size_t size) {
  std::vector<Keystroke> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back({0, data[++i]});
    } else {
      keys.push_back({data[i], 0});
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = data[0] % 32 + 1;
  const std::vector<Keystroke> keys = decode(data + 1, size - 1);

  // The editor never opens a file; the start directory is only needed to build a console.
  graf::host::HeadlessHost headless({.start_directory = "/tmp", .capture_streams = true});
  headless.captured()->setOutputIsConsole(false);
  auto& script = headless.keys();
  graf::console::Console console{headless.host()};
  console.SetGraphicsMode(12);

  for (std::size_t at = 0; at < keys.size(); at += chunk) {
    const std::vector<Keystroke> part(
        keys.begin() + static_cast<std::ptrdiff_t>(at),
        keys.begin() + static_cast<std::ptrdiff_t>(std::min(keys.size(), at + chunk)));
    script.onIdle([part](auto& k) {
      for (const Keystroke key : part) k.press(key);
    });
  }
  try {
    for (;;) {
      std::string answer;
      console.InputLine("", true, answer);
      if (answer.size() > 255) std::abort();
      const auto& screen = console.screen();
      if (screen.cursorRow() < 1 || screen.cursorRow() > 30 || screen.cursorColumn() < 1 ||
          screen.cursorColumn() > 81) {
        std::abort();
      }
    }
  } catch (const graf::console::ProgramEnd&) {
    // The script ran out of keys.
  } catch (const graf::console::BreakRequest&) {
    // Ctrl+C.
  }
  return 0;
}

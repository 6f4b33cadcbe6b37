#pragma once

// A file table over the in-memory fault-injecting disk, with the screen and keyboard
// devices captured, and a way to see which error an operation raised.

#include <string>

#include "console/errors/errors.h"
#include "console/files/file_table.h"
#include "support/error_of.h"
#include "support/fault_files.h"

namespace graf::testing {

struct FileFixture {
  FaultFiles disk;
  std::string screen;  // bytes printed to SCRN: and CONS:
  std::string keys;    // bytes KYBD: will read, in order
  console::FileTable files{
      disk, console::FileDevices{
                .screen_output = [this](std::uint8_t b) { screen += static_cast<char>(b); },
                .read_keystroke = [this]() -> int {
                  if (keys.empty()) return -1;
                  const auto b = static_cast<std::uint8_t>(keys.front());
                  keys.erase(0, 1);
                  return b;
                },
            }};
};

using graf::testing::errorOf;

}  // namespace graf::testing

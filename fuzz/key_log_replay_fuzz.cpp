// Arbitrary bytes as a key log, read and replayed by the whole program on the headless
// host: no crash, no hang, and a log that does not fit ends the replay with its line.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "console/console.h"
#include "fuzz/one_file.h"
#include "host/headless/headless_host.h"
#include "host/session/key_log_reader.h"
#include "host/session/session_host.h"

namespace {

using namespace graf;

// A replay runs every tick up to an event's, and makes every key check a line counts; a
// day or a million of them is too long for a fuzz run.
constexpr std::uint64_t kMostTicks = 100'000;
constexpr std::uint64_t kMostChecks = 100'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  std::string why;
  std::optional<host::KeyLog> log = host::readKeyLog(file, why);
  std::fclose(file);
  if (!log) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::uint64_t checks = 0;
  for (const host::KeyLogEvent& event : log->events) {
    checks += event.empty_looks + event.checks;
    if (event.tick > kMostTicks || checks > kMostChecks) return 0;
  }
  fuzz::OneFile disk("", false);
  host::HeadlessHost headless({.files = &disk, .capture_streams = true});
  // Print Screen's pictures of a replay go to a folder that does not exist: the fuzzer
  // writes nothing to the disk.
  host::SessionHost session(headless.host(), {.replay = std::move(log),
                                              .replay_name = "fuzz.keys",
                                              .virtual_clock = &headless.clock(),
                                              .start_directory = "/nonexistent/graf-fuzz"});
  {
    console::Console console(session.host());
    app::Program program(console);
    program.run();
  }
  session.finish();
  return 0;
}

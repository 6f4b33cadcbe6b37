// The terminal screen itself on a pseudo-terminal, its time a clock the test steps: a lone
// Esc becomes a key exactly at its deadline, not before and not only with the next byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include "host/headless/virtual_clock.h"
#include "host/terminal/held_streams.h"
#include "host/terminal/terminal_screen.h"
#include "host/text/font.h"
#include "terminal/pty_run.h"

namespace graf::testing {
namespace {

// Standard streams that go nowhere: the screen holds them while it is up.
class NoStreams final : public host::Streams {
 public:
  bool inputIsConsole() override { return true; }
  bool outputIsConsole() override { return true; }
  int readInputByte() override { return host::kInputEnd; }
  void writeOutput(std::string_view) override {}
  void writeError(std::string_view) override {}
};

// In the child: what went wrong as its exit status, 0 for nothing.
int loneEscOnASteppedClock() {
  using std::chrono::milliseconds;
  host::VirtualClock clock;
  NoStreams none;
  host::HeldStreams streams(none);
  host::TerminalScreen screen(clock, streams, host::kFontCp437, {});
  static host::Frame frame{};
  static host::Palette palette{};
  if (!screen.open(frame, palette)) return 10;
  // The test types "a" and Esc in one write once it has seen the screen.
  std::optional<host::Keystroke> key;
  for (int i = 0; i < 1000 && !key; ++i) {
    key = screen.takeKey();
    if (!key) ::usleep(10'000);
  }
  if (!key || key->code != 'a') return 11;
  const host::Nanos read_at = clock.now();
  if (screen.keyWaiting()) return 12;  // Esc at once: no wait for the rest of a sequence
  clock.advanceTo(read_at + milliseconds(99));
  if (screen.keyWaiting()) return 13;  // before its deadline
  clock.advanceTo(read_at + milliseconds(100));
  if (!screen.keyWaiting()) return 14;  // the deadline passed, and no key
  key = screen.takeKey();
  if (!key || key->code != 27) return 15;
  screen.close();
  return 0;
}

TEST(TerminalScreenClock, ALoneEscIsAKeyAtItsDeadlineOnTheClock) {
  char dir[] = "/tmp/graf-clock-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  PtyOptions options;
  options.directory = dir;
  options.child = loneEscOnASteppedClock;
  PtyRun run(std::move(options));
  // The keys go after the answers to the start-up questions (device attributes last):
  // an answer behind the Esc would make it the start of a sequence.
  ASSERT_TRUE(run.waitUntil([&] {
    return run.terminal().alternateScreen() &&
           run.terminal().bytes().find("\x1b[c") != std::string::npos;
  }));
  run.type("a\x1b");
  const auto status = run.waitForExit(20);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0) << "10 not opened, 11 no 'a', 12 Esc at once, 13 Esc before its "
                           "deadline, 14 no Esc after it, 15 another key";
  EXPECT_FALSE(run.terminal().alternateScreen());
  ::rmdir(dir);
}

}  // namespace
}  // namespace graf::testing

/*
 * Runs a real SdlWindow on SDL's offscreen driver and drives it with events pushed into SDL's own
 * queue. The window's pump moves those events into its key queue and flags, which the tests then
 * take out. The remaining tests cover the waits, how often frames are presented and the saving of
 * snapshots. Environment variables choose the drivers, so they have to be set before the window
 * opens.
 */
#include "host/sdl/sdl_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/headless/captured_streams.h"
#include "host/system/real_clock.h"

namespace graf::host {
namespace {

// Sets or removes environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    // The old value has to be saved before the next line overwrites it. A null value removes the
    // variable instead of setting it.
    remember(name);
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (auto& [name, old] : saved_)
      old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  void remember(const char* name) {
    const char* old = std::getenv(name);
    // The text is copied because the pointer from getenv may stop being valid once the variable
    // changes. An unset variable is stored as nullopt, which keeps it apart from one set to an
    // empty string.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

SDL_Event keyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event textInput(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copying stops one byte short of the buffer to leave room for the terminator, so longer text
  // would be cut. The tests pass at most two bytes.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event quitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// A window on SDL's invisible driver, asked for by name, so events can be injected.
class SdlWindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the driver matters: when SDL merely falls back to an invisible one, open refuses, as
    // the SdlWindowOpen test checks.
    env_.set("SDL_VIDEODRIVER", "offscreen");
    // Software drawing keeps the graphics libraries out: once unloaded, what they still
    // held would look like leaks to the sanitizer build.
    env_.set("SDL_RENDER_DRIVER", "software");
    env_.set("SDL_FRAMEBUFFER_ACCELERATION", "0");
    // The process id keeps test runs that happen at the same time out of each other's directories.
    snapshot_dir_ =
        std::filesystem::temp_directory_path() / ("graf-window-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(snapshot_dir_);
    window_ =
        std::make_unique<SdlWindow>(clock_, streams_, SdlWindowOptions{1, false, snapshot_dir_});
    ASSERT_TRUE(window_->open(*frame_, palette_)) << window_->failureReason();
  }
  void TearDown() override {
    // The window goes first, while its snapshot directory and the environment it was opened with
    // are still in place.
    window_.reset();
    std::filesystem::remove_all(snapshot_dir_);
  }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means it was filtered out and a
  // negative value an error.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  std::vector<Keystroke> drainKeys() {
    std::vector<Keystroke> keys;
    // Pushed events sit in SDL's queue until pump handles them, so without this call there would
    // be no keys to take.
    window_->pump();
    while (auto k = window_->takeKey()) keys.push_back(*k);
    return keys;
  }

  // Members are destroyed in reverse order, so the environment is restored last, after the window
  // and everything it was given.
  ScopedEnv env_;
  RealClock clock_;
  CapturedStreams streams_;
  std::filesystem::path snapshot_dir_;
  std::unique_ptr<Frame> frame_ = std::make_unique<Frame>();
  Palette palette_{};
  std::unique_ptr<SdlWindow> window_;
};

TEST(SdlWindowOpen, RefusesTheInvisibleDriverSdlFallsBackTo) {
  ScopedEnv env;
  // With both display variables and the driver choice removed, SDL has no visible driver to pick.
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  env.set("SDL_VIDEODRIVER", nullptr);
  RealClock clock;
  CapturedStreams streams;
  SdlWindow window(clock, streams, {});
  auto frame = std::make_unique<Frame>();
  EXPECT_FALSE(window.open(*frame, Palette{}));
  EXPECT_NE(window.failureReason().find("no display"), std::string::npos) << window.failureReason();
}

TEST_F(SdlWindowEvents, AltLetterGivesOnlyItsExtendedKey) {
  push(keyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LALT));
  push(textInput("a"));
  push(keyDown(SDLK_b, SDL_SCANCODE_B));
  push(textInput("b"));
  // A Ctrl press without a text event must not swallow the next key's text.
  push(keyDown(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL));
  // The Ctrl+C before this left a request to swallow text that never came. This key-down must
  // cancel it, or the "d" below would be lost.
  push(keyDown(SDLK_d, SDL_SCANCODE_D));
  push(textInput("d"));
  push(textInput("\xC3\xA1"));  // á from a dead key: no key event of its own
  push(textInput("\xC4\x8D"));  // č, which code page 437 lacks: its base letter
  const std::vector<Keystroke> want = {{0, 30}, {'b', 0}, {3, 0}, {'d', 0}, {160, 0}, {'c', 0}};
  EXPECT_EQ(drainKeys(), want);
}

TEST_F(SdlWindowEvents, BreakPauseAndEchoArriveAsFlags) {
  push(keyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL));
  push(keyDown(SDLK_PAUSE, SDL_SCANCODE_PAUSE));
  push(keyDown(SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_LCTRL));
  push(keyDown(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_LCTRL));
  // Only the echo press queues a keystroke. Break and the two pauses show up in the flags alone.
  EXPECT_EQ(drainKeys(), (std::vector<Keystroke>{{0, 114}}));
  const KeyFlags flags = window_->takeFlags();
  EXPECT_TRUE(flags.break_requested);
  // Pause and Ctrl+Num Lock count as one pause each; Ctrl+Pause is the break and isn't counted
  // here.
  EXPECT_EQ(flags.pause_presses, 2);
  EXPECT_EQ(flags.echo_presses, 1);
  EXPECT_FALSE(flags.quit_requested);
  EXPECT_FALSE(window_->takeFlags().any()) << "taking the flags clears them";
}

TEST_F(SdlWindowEvents, QuitStaysRequestedAndEndsEveryWait) {
  push(quitEvent());
  // There is no deadline, so if the quit didn't end the wait, the test would hang here rather than
  // fail.
  window_->waitForInput(std::nullopt);  // must not block
  EXPECT_TRUE(window_->takeFlags().quit_requested);
  EXPECT_TRUE(window_->takeFlags().quit_requested) << "no key can come after the close";
  window_->waitForFlags(std::nullopt);
}

TEST_F(SdlWindowEvents, WaitsEndAtTheirDeadline) {
  const Nanos deadline = clock_.now() + std::chrono::milliseconds(30);
  window_->waitForInput(deadline);
  EXPECT_GE(clock_.now(), deadline);

  // A waiting key ends waitForInput at once but not waitForFlags.
  push(keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN));
  window_->pump();
  const Nanos later = clock_.now() + std::chrono::milliseconds(30);
  // The key queued above must not cut this wait short, which is why the full 30 ms are checked
  // afterwards.
  window_->waitForFlags(later);
  EXPECT_GE(clock_.now(), later);
  EXPECT_TRUE(window_->keyWaiting());
  window_->waitForInput(std::nullopt);
  EXPECT_EQ(window_->takeKey(), (Keystroke{13, 0}));
}

TEST_F(SdlWindowEvents, DrawingPresentsAtMostOncePerRefresh) {
  // Opening the window may already have presented frames, so only the difference from this count
  // is tested.
  const long before = window_->presentCount();
  const Nanos start = clock_.now();
  for (int i = 0; i < 20000; ++i) {  // a character drawn and the keys pumped, many times
    (*frame_)[static_cast<std::size_t>(i) % frame_->size()] ^= 1;
    window_->markChanged(0, kFrameHeightPx);
    window_->pump();
  }
  const Nanos elapsed = clock_.now() - start;
  // One present per elapsed refresh period, plus one for the first: 48 ms at a period of 16 ms
  // allows 3 + 1 = 4, however many of the 20000 changes fell into that time.
  EXPECT_LE(window_->presentCount() - before, elapsed / window_->refreshPeriod() + 1);
}

TEST_F(SdlWindowEvents, WaitingShowsTheLatestFrameFirst) {
  // Pumping before the count is read keeps work left over from opening out of the comparison.
  window_->pump();
  const long before = window_->presentCount();
  window_->markChanged(0, kFrameHeightPx);
  window_->waitForInput(clock_.now() + std::chrono::milliseconds(1));
  EXPECT_EQ(window_->presentCount(), before + 1);
  window_->waitForInput(clock_.now() + std::chrono::milliseconds(1));
  EXPECT_EQ(window_->presentCount(), before + 1) << "nothing new to show";
}

TEST_F(SdlWindowEvents, PrintScreenSavesTheFrameInTheStartDirectory) {
  // Two separate presses must give two numbered files, the second leaving the first in place.
  // Neither press queues a key.
  push(keyDown(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
  push(keyDown(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN));
  EXPECT_TRUE(drainKeys().empty());
  EXPECT_TRUE(std::filesystem::exists(snapshot_dir_ / "graf-0001.png"));
  EXPECT_TRUE(std::filesystem::exists(snapshot_dir_ / "graf-0002.png"));
  // The name of the saved file is also reported on the error stream.
  EXPECT_NE(streams_.error().find("graf-0002.png"), std::string::npos);
}

}  // namespace
}  // namespace graf::host

#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "host/headless/virtual_clock.h"
#include "host/host.h"
#include "host/keyboard/queued_keys.h"

namespace graf::host {

// Thrown by a wait that comes long after the program was handed the close request: a
// program that ignores it would otherwise wait for ever, and so would its test.
struct CloseIgnored : std::runtime_error {
  CloseIgnored() : std::runtime_error("the program went on waiting after the window closed") {}
};

// The headless keyboard: keystrokes and key flags given by a script on a virtual clock.
// When the program waits and nothing is queued, the next idle step of the script runs
// (it may type, press a flag key, let time pass or look at the screen); with no step
// left, time runs on while the sound plays and then no key can ever come, which ends
// the program like a closed window. Its queue and flags follow the same rules as every
// other back end's: at most 256 keys wait, and the end once seen stays. Typed keys wait in
// the script as a typist would, and go into the queue as it has room, so that a script
// may type a long answer at once.
class ScriptedKeys final : public QueuedKeys {
 public:
  explicit ScriptedKeys(VirtualClock& clock) : clock_(clock) {}

  void type(std::string_view bytes);
  void press(Keystroke key) { typed_.push_back(key); }
  void pressExtended(std::uint8_t scan) { typed_.push_back({0, scan}); }
  void pressBreak() { flags().break_requested = true; }
  void pressPause() { ++flags().pause_presses; }
  void pressPrinterEcho() { ++flags().echo_presses; }
  void closeWindow() { flags().quit_requested = true; }
  void deliverEndSignal(int signal_number) { flags().end_signal = signal_number; }

  using Step = std::function<void(ScriptedKeys&)>;
  void onIdle(Step step) { steps_.push_back(std::move(step)); }
  // Tells the script whether the sound still plays, so that an empty script lets it end.
  void setSoundBusy(std::function<bool()> busy) { sound_busy_ = std::move(busy); }

  VirtualClock& clock() { return clock_; }
  int waits() const { return waits_; }

  void pump() override;
  KeyFlags takeFlags() override;

 private:
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;

  VirtualClock& clock_;
  std::deque<Keystroke> typed_;  // not yet in the queue
  std::deque<Step> steps_;
  std::function<bool()> sound_busy_;
  int waits_ = 0;
  // Waits since the program took the close request; ending needs at most the key prompt.
  std::optional<int> waits_after_close_;
};

}  // namespace graf::host

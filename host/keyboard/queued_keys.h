#pragma once

// The key source every interactive back end builds on: the type-ahead queue, the flags
// the keyboard noticed outside it, and the rules for handing both to the console. A back
// end only gathers its events into them (pump) and blocks until one of them or a deadline
// comes (waitUntil).

#include <optional>

#include "host/host.h"
#include "host/keyboard/key_queue.h"

namespace graf::host {

// What ends a wait besides a flag or the deadline.
enum class WaitEnds {
  kKeyOrFlag,  // a key in the queue ends it too
  kFlagOnly,   // queued keys stay queued (a paused program)
};

class QueuedKeys : public KeySource {
 public:
  std::optional<Keystroke> takeKey() override {
    if (keys_.empty()) pump();
    return keys_.take();
  }
  bool keyWaiting() override {
    if (keys_.empty()) pump();
    return !keys_.empty();
  }
  // Keys the host has seen but not yet gathered were typed before this too.
  void discardKeys() override {
    pump();
    keys_.clear();
  }
  // Once the window or the terminal is gone, or a signal came, no key can ever come, so
  // every later look sees the end too.
  KeyFlags takeFlags() override {
    noteLateFlags(flags_);
    return flags_.takeKeepingTheEnd();
  }
  bool cutShortPending() override {
    KeyFlags flags = flags_;
    noteLateFlags(flags);
    return flags.break_requested || flags.quit_requested || flags.end_signal != 0;
  }
  void waitForInput(std::optional<Nanos> deadline) override {
    waitUntil(deadline, WaitEnds::kKeyOrFlag);
  }
  void waitForFlags(std::optional<Nanos> deadline) override {
    waitUntil(deadline, WaitEnds::kFlagOnly);
  }

 protected:
  // Blocks until waitIsOver(what), standard input has bytes, or the deadline passes;
  // never spins.
  virtual void waitUntil(std::optional<Nanos> deadline, WaitEnds what) = 0;
  // A back end whose end can come from outside its own events (a signal caught after its
  // screen was given back) adds it here before the flags are handed over.
  virtual void noteLateFlags(KeyFlags& flags) { (void)flags; }

  bool waitIsOver(WaitEnds what) const {
    return flags_.any() || (what == WaitEnds::kKeyOrFlag && !keys_.empty());
  }
  void queueKey(Keystroke key) { keys_.push(key); }
  // The part of a key press that reaches the console: its flags and its key.
  template <typename Press>
  void queuePress(const Press& press) {
    if (press.break_request) flags_.break_requested = true;
    if (press.pause_press) ++flags_.pause_presses;
    if (press.echo_press) ++flags_.echo_presses;
    if (press.snapshot) ++flags_.picture_presses;
    if (press.key) keys_.push(*press.key);
  }
  KeyFlags& flags() { return flags_; }
  KeyQueue& queue() { return keys_; }

 private:
  KeyQueue keys_;
  KeyFlags flags_;
};

}  // namespace graf::host

/*
 * Feeds scripted keystrokes to the queue and settles waits on the virtual clock. A wait tops up
 * the queue, returns if that is enough, and otherwise jumps to its deadline or, having none, runs
 * one idle step. With no step left it raises the quit flag.
 */
#include "host/headless/scripted_keys.h"

#include <chrono>

namespace graf::host {

void ScriptedKeys::type(std::string_view bytes) {
  for (const char c : bytes) typed_.push_back({static_cast<std::uint8_t>(c), 0});
}

void ScriptedKeys::pump() {
  while (!typed_.empty() && !queue().full()) {
    queueKey(typed_.front());
    typed_.pop_front();
  }
}

namespace {
constexpr int kWaitsAfterClose = 16;
}  // namespace

KeyFlags ScriptedKeys::takeFlags() {
  const KeyFlags flags = QueuedKeys::takeFlags();
  // The quit flag stays set, so only its first sighting starts the count.
  if (flags.quit_requested && !waits_after_close_) waits_after_close_ = 0;
  return flags;
}

void ScriptedKeys::waitUntil(std::optional<Nanos> deadline, WaitEnds what) {
  ++waits_;
  pump();
  // The count starts at 0, so 16 more waits pass and the 17th throws.
  if (waits_after_close_ && ++*waits_after_close_ > kWaitsAfterClose) throw CloseIgnored{};
  if (waitIsOver(what)) return;
  if (deadline) {
    clock_.advanceTo(*deadline);
    return;
  }
  if (!steps_.empty()) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(*this);
    return;
  }
  // Nothing can come any more: let the sound finish (at most a minute), then end.
  const Nanos limit = clock_.now() + std::chrono::minutes(1);
  while (sound_busy_ && sound_busy_() && clock_.now() < limit) clock_.advanceOneTick();
  flags().quit_requested = true;
}

}  // namespace graf::host

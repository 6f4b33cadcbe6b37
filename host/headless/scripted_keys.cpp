#include "host/headless/scripted_keys.h"

#include <chrono>

namespace graf::host {

void ScriptedKeys::type(std::string_view bytes) {
  for (const char c : bytes) queue_.push_back({static_cast<std::uint8_t>(c), 0});
}

std::optional<Keystroke> ScriptedKeys::takeKey() {
  if (queue_.empty()) return std::nullopt;
  const Keystroke key = queue_.front();
  queue_.pop_front();
  return key;
}

namespace {
constexpr int kWaitsAfterClose = 16;
}  // namespace

KeyFlags ScriptedKeys::takeFlags() {
  const KeyFlags flags = flags_;
  flags_ = {};
  if (flags.quit_requested && !waits_after_close_) waits_after_close_ = 0;
  return flags;
}

void ScriptedKeys::wait(std::optional<Nanos> deadline, bool flags_only) {
  ++waits_;
  if (waits_after_close_ && ++*waits_after_close_ > kWaitsAfterClose) throw CloseIgnored{};
  if ((!flags_only && !queue_.empty()) || flags_.any()) return;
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
  flags_.quit_requested = true;
}

}  // namespace graf::host

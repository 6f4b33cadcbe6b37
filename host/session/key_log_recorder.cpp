/*
 * Turns what a run's key checks find into the lines of a key log. Looks and checks that find
 * nothing only raise counters; the next event takes the counts with it and sets them back to zero,
 * so that a replay can find the same place by counting. Lines gather in text_ until sendLinesTo()
 * is called, and go to its function from then on.
 */
#include "host/session/key_log_recorder.h"

#include "host/session/key_log_format.h"
#include "host/sound/tick_time.h"

namespace graf::host {

KeyLogRecorder::KeyLogRecorder(Clock& clock, const KeyLogHeader& header)
    : clock_(clock), text_(formatKeyLogHeader(header)) {}

void KeyLogRecorder::add(KeyLogEvent event) {
  if (ended_) return;
  // Three empty looks and then two empty checks before a Pause give its line empty_looks 3 and
  // checks 2.
  event.empty_looks = empty_looks_;
  event.checks = checks_;
  event.tick = tickAt(clock_.now());
  event.real_ms = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - started_)
                                                 .count());
  empty_looks_ = 0;
  checks_ = 0;
  if (lines_) {
    lines_(formatKeyLogEvent(event));
  } else {
    text_ += formatKeyLogEvent(event);
  }
}

void KeyLogRecorder::sendLinesTo(std::function<void(std::string_view)> lines) {
  lines_ = std::move(lines);
  lines_(text_);
  text_.clear();
}

void KeyLogRecorder::key(Keystroke key) {
  after_sound_wait_ = false;
  add({.kind = KeyLogKind::kKey, .code = key.code, .scan = key.scan});
}

void KeyLogRecorder::flags(const KeyFlags& flags) {
  const bool after_sound_wait = after_sound_wait_;
  after_sound_wait_ = false;
  const auto flag = [&](KeyLogKind kind, int count) {
    add({.kind = kind, .count = count, .in_sound_wait = after_sound_wait});
  };
  // An end is new only the first time; a later check that finds just the same end again counts as
  // an empty one.
  const bool new_quit = flags.quit_requested && !quit_seen_;
  const bool new_signal = flags.end_signal != 0 && !signal_seen_;
  if (!flags.break_requested && flags.pause_presses == 0 && flags.echo_presses == 0 &&
      flags.picture_presses == 0 && !new_quit && !new_signal) {
    if (!after_sound_wait) ++checks_;
    return;
  }
  // One check can give several lines: the first carries the counts and the rest have zero for
  // both, so a replay delivers them in one check too.
  if (flags.picture_presses != 0) flag(KeyLogKind::kPicture, flags.picture_presses);
  if (flags.echo_presses != 0) flag(KeyLogKind::kEcho, flags.echo_presses);
  if (flags.pause_presses != 0) flag(KeyLogKind::kPause, flags.pause_presses);
  if (flags.break_requested) flag(KeyLogKind::kBreak, 1);
  if (new_signal) flag(KeyLogKind::kSignal, flags.end_signal);
  if (new_quit) flag(KeyLogKind::kQuit, 1);
  quit_seen_ = quit_seen_ || flags.quit_requested;
  signal_seen_ = signal_seen_ || flags.end_signal != 0;
}

void KeyLogRecorder::inputEnd() {
  if (input_end_seen_) return;
  input_end_seen_ = true;
  after_sound_wait_ = false;
  add({.kind = KeyLogKind::kInputEnd});
}

void KeyLogRecorder::soundStop() {
  add({.kind = KeyLogKind::kStop});
}

void KeyLogRecorder::end() {
  add({.kind = KeyLogKind::kEnd});
  // Set after add(), which drops whatever comes once ended_ is true.
  ended_ = true;
}

}  // namespace graf::host

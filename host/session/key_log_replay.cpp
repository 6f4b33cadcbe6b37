/*
 * Plays a key log's events back in order, one pending event at a time. Looks and checks raise
 * counters that are compared with the pending event's own; when they fit, time is brought to the
 * event, it is handed over, and consume() moves on to the next. The first mismatch fills failure_,
 * after which looks find nothing and check() reports a quit, so that the program ends by its usual
 * way.
 */
#include "host/session/key_log_replay.h"

#include <algorithm>
#include <chrono>

#include "host/session/key_log_format.h"
#include "host/sound/tick_time.h"
#include "host/text/printable_text.h"

namespace graf::host {

namespace {

// A run on the real clock sees its sound device a buffer or two ahead of that clock, so a
// replay on virtual time may come to an event a little after the recorded tick.
constexpr std::uint64_t kRealClockSlackTicks = 64;

// Each of these completes "the program was ..." in a failure line.
constexpr const char* kLooking = "looking for a key";
constexpr const char* kReading = "reading standard input";
constexpr const char* kChecking = "checking for Break and Pause";
constexpr const char* kWaiting = "waiting for a key or the sound";
constexpr const char* kStopping = "stopping the sound to end the run";
constexpr const char* kEnded = "ending the run";

}  // namespace

// The slack is read from log_, not from the parameter, which has been moved from by then; log_
// must therefore stay declared before slack_ticks_.
KeyLogReplay::KeyLogReplay(KeyLog log, std::string log_name, Clock& clock,
                           std::function<void(Nanos)> reach, bool pace_real_time)
    : log_(std::move(log)),
      log_name_(std::move(log_name)),
      clock_(clock),
      reach_(std::move(reach)),
      pace_real_time_(pace_real_time),
      slack_ticks_(log_.header.virtual_clock ? 0 : kRealClockSlackTicks) {}

// The next line's counts start from this event, as the recorder's counters do after each line it
// adds.
void KeyLogReplay::consume() {
  ++next_;
  looks_ = 0;
  checks_ = 0;
  shown_ = false;
}

std::string KeyLogReplay::where() const {
  return " (tick " + std::to_string(tickAt(clock_.now())) + ", after " + std::to_string(looks_) +
         " empty key checks)";
}

// Keeps the first failure only, and none once the run was abandoned. The text must not be empty,
// since failed() tests just that.
void KeyLogReplay::fail(const KeyLogEvent* event, const std::string& why, const char* doing) {
  if (failed() || abandoned_) return;
  std::string line = "graf: " + printableText(log_name_);
  if (event != nullptr) {
    line += " line " + std::to_string(event->line) + " (" + describeKeyLogEvent(*event) + ")";
  }
  failure_ = line + ": " + why + "; the program was " + doing + where() + "\n";
}

// The bad-line branch writes failure_ without testing failed(), so callers must have tested it
// first or an earlier message is lost.
void KeyLogReplay::failExhausted(const char* doing) {
  if (abandoned_) return;
  if (log_.bad_line != 0) {
    failure_ = "graf: " + printableText(log_name_) + " line " + std::to_string(log_.bad_line) +
               ": " + printableText(log_.bad_reason) + "; the program was " + doing + where() +
               "\n";
  } else {
    fail(nullptr, "the log ends here, but the run goes on", doing);
  }
}

bool KeyLogReplay::reachEventTime(const KeyLogEvent& event, const char* doing) {
  const std::uint64_t now = tickAt(clock_.now());
  // With a slack of 64, a line at tick 1000 is still accepted at tick 1064 and refused at 1065. A
  // watched replay is never refused for being late.
  if (!pace_real_time_ && now > event.tick + slack_ticks_) {
    fail(&event,
         "the run was already at tick " + std::to_string(now) + ", past the line's tick " +
             std::to_string(event.tick),
         doing);
    return false;
  }
  const Nanos due = dueTime(event);
  if (clock_.now() < due) reach_(due);
  return true;
}

Nanos KeyLogReplay::dueTime(const KeyLogEvent& event) const {
  const Nanos due = tickTime(event.tick);
  // In a watched replay the later of the two times counts: a tick that falls at 2 s with a real_ms
  // of 2500 is due at 2.5 s.
  return pace_real_time_ ? std::max(due, Nanos(std::chrono::milliseconds(event.real_ms))) : due;
}

// With empty_looks 2, the first two looks return true and raise looks_ to 2; the third returns
// false, and the event itself is due. The count of checks starts again at each empty look, as in
// the recorder.
bool KeyLogReplay::lookFindsNothing(const KeyLogEvent& event) {
  if (looks_ >= event.empty_looks) return false;
  ++looks_;
  checks_ = 0;
  after_sound_wait_ = false;
  return true;
}

std::optional<Keystroke> KeyLogReplay::lookForKey(bool take) {
  if (failed()) return std::nullopt;
  const KeyLogEvent* e = pending();
  if (e == nullptr) {
    failExhausted(kLooking);
    return std::nullopt;
  }
  if (lookFindsNothing(*e)) return std::nullopt;
  // In a log of redirected input the key events are bytes, which only readByte() hands out.
  if (e->kind != KeyLogKind::kKey || log_.header.input_redirected) {
    fail(e, "the log has no key here", kLooking);
    return std::nullopt;
  }
  // A key already shown is not timed again: the clock may have moved on between the look and the
  // take, and the key would then be refused as late.
  if (!shown_ && !reachEventTime(*e, kLooking)) return std::nullopt;
  const Keystroke key{e->code, e->scan};
  if (take) {
    after_sound_wait_ = false;
    consume();
  } else {
    shown_ = true;
  }
  return key;
}

void KeyLogReplay::discard() {
  // Only a key the program has seen waiting has a line in the log for this; the recorder writes
  // none for unseen keys thrown away.
  if (shown_) consume();
}

int KeyLogReplay::readByte() {
  // The log has one line for the end of input, so later reads are answered from input_ended_ and
  // use up no event. This comes before the failure test, so the end holds after a failure as well.
  if (input_ended_) return kInputEnd;
  if (failed()) return kInputNotYet;
  const KeyLogEvent* e = pending();
  if (e == nullptr) {
    failExhausted(kReading);
    return kInputNotYet;
  }
  if (lookFindsNothing(*e)) return kInputNotYet;
  const bool byte = e->kind == KeyLogKind::kKey && e->scan == 0;
  if ((!byte && e->kind != KeyLogKind::kInputEnd) || !log_.header.input_redirected) {
    fail(e, "the log has no byte of standard input here", kReading);
    return kInputNotYet;
  }
  if (!reachEventTime(*e, kReading)) return kInputNotYet;
  after_sound_wait_ = false;
  const int value = byte ? e->code : kInputEnd;
  input_ended_ = !byte;
  consume();
  return value;
}

KeyFlags KeyLogReplay::check() {
  KeyFlags flags;
  const bool after_sound_wait = after_sound_wait_;
  after_sound_wait_ = false;
  bool delivered = false;
  // One check can deliver several events: consume() zeroes both counters, so a following flag line
  // with zero counts fits at once.
  while (!failed()) {
    const KeyLogEvent* e = pending();
    if (e == nullptr || !isFlagEvent(e->kind) || looks_ != e->empty_looks) break;
    if (e->in_sound_wait) {
      // Placed by its tick: the first check after a wait for the sound that has reached it.
      if (!after_sound_wait || tickAt(clock_.now()) < e->tick) {
        // Ordinary checks have outrun the line: with e->checks at 2, one that starts with checks_
        // at 3 fails here.
        if (!after_sound_wait && checks_ > e->checks) {
          fail(e, "the program went past the wait for the sound that the line names", kChecking);
        }
        break;
      }
    } else if (checks_ != e->checks) {
      break;
    }
    if (!reachEventTime(*e, kChecking)) break;
    switch (e->kind) {
      case KeyLogKind::kBreak:
        flags.break_requested = true;
        break;
      case KeyLogKind::kPause:
        flags.pause_presses += e->count;
        break;
      case KeyLogKind::kEcho:
        flags.echo_presses += e->count;
        break;
      case KeyLogKind::kPicture:
        flags.picture_presses += e->count;
        break;
      case KeyLogKind::kQuit:
        quit_ = true;
        break;
      default:
        end_signal_ = e->count;
        break;
    }
    consume();
    delivered = true;
  }
  // Counted by the recorder's rule. A check that delivered something is left out, because the next
  // line's counts begin after it.
  if (!delivered && !after_sound_wait) ++checks_;
  // A replay that ended ends the program as a closed window does; the end, once seen, stays.
  flags.quit_requested = quit_ || failed();
  flags.end_signal = end_signal_;
  return flags;
}

// Only moves time and consumes nothing; the look or check that follows takes the event. An event
// due at 300 ms with a deadline of 200 ms brings the clock to 200 ms. After a failure or an end it
// returns at once, so that the program gets to its next check.
void KeyLogReplay::wait(std::optional<Nanos> deadline) {
  if (failed() || quit_ || end_signal_ != 0) return;
  const KeyLogEvent* e = pending();
  if (e == nullptr) {
    failExhausted(kWaiting);
    return;
  }
  Nanos due = dueTime(*e);
  if (deadline) due = std::min(due, *deadline);
  if (clock_.now() < due) reach_(due);
}

void KeyLogReplay::soundStop() {
  if (failed()) return;
  const KeyLogEvent* e = pending();
  if (e == nullptr) {
    failExhausted(kStopping);
  } else if (e->kind != KeyLogKind::kStop) {
    fail(e, "the run began to end before this event", kStopping);
  } else if (looks_ != e->empty_looks) {
    // The count must match exactly here: a line with 5 empty looks fails a run that made 4. Checks
    // are not compared.
    fail(e, "the run began to end after another number of empty key checks", kStopping);
  } else if (reachEventTime(*e, kStopping)) {
    consume();
  }
}

void KeyLogReplay::finish() {
  if (failed()) return;
  const KeyLogEvent* e = pending();
  if (e == nullptr) {
    failExhausted(kEnded);
  } else if (e->kind != KeyLogKind::kEnd) {
    fail(e, "the run ended before this event", kEnded);
  } else if (looks_ != e->empty_looks) {
    fail(e, "the run ended after another number of empty key checks", kEnded);
  } else if (reachEventTime(*e, kEnded)) {
    consume();
    // Nothing may follow the end line, neither another event nor a line the reader could not read.
    if (const KeyLogEvent* after = pending()) {
      fail(after, "the log goes on after the run's end", kEnded);
    } else if (log_.bad_line != 0) {
      failExhausted(kEnded);
    }
  }
}

}  // namespace graf::host

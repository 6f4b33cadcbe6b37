#pragma once

// --replay: the run again, decided by a key log. Each of the program's key checks gets
// what the recorded run's got at the same check: nothing until the line's count of empty
// checks is used up, then the line's event. Time is brought to each event's tick (the
// virtual clock jumps there, a watched replay waits for it), and a run that is already
// past it, or a check that the log does not have, ends the replay with a line that names
// the log's line and what the program was doing. The decorators in replay_host.h feed it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "host/host.h"
#include "host/session/key_log.h"

namespace graf::host {

class KeyLogReplay {
 public:
  // `reach` brings the clock to at least the given time; `pace_real_time` also waits for
  // each event's real time (a watched replay); `log_name` is the log's path for messages.
  KeyLogReplay(KeyLog log, std::string log_name, Clock& clock, std::function<void(Nanos)> reach,
               bool pace_real_time);

  const KeyLogHeader& header() const { return log_.header; }

  // A look at the type-ahead: the key due here, or nothing. `take` false only shows it.
  std::optional<Keystroke> lookForKey(bool take);
  // The program throws the waiting keys away.
  void discard();
  // A byte of the recorded standard input, kInputNotYet, or kInputEnd.
  int readByte();
  // A Break/Pause check.
  KeyFlags check();
  // The program waits for a tick of the sound, or for a key or a flag until `deadline`.
  void soundWait() { after_sound_wait_ = true; }
  void wait(std::optional<Nanos> deadline);
  // The program stops the sound as it ends.
  void soundStop();
  // The run is over: the log must be too.
  void finish();
  // The run was ended from outside (its window closed, an end signal): what is left of the
  // log is not a failure then.
  void abandon() { abandoned_ = true; }

  // The line that ended the replay, or empty.
  const std::string& failure() const { return failure_; }
  bool failed() const { return !failure_.empty(); }

 private:
  const KeyLogEvent* pending() const {
    return next_ < log_.events.size() ? &log_.events[next_] : nullptr;
  }
  void consume();
  // Brings time to the event's; false (and the replay ended) when the run is already past.
  bool reachEventTime(const KeyLogEvent& event, const char* doing);
  // When the event falls due: its tick, and in a watched replay its real time too.
  Nanos dueTime(const KeyLogEvent& event) const;
  // A look before the event's: it finds nothing, and is counted.
  bool lookFindsNothing(const KeyLogEvent& event);
  void fail(const KeyLogEvent* event, const std::string& why, const char* doing);
  // Nothing left in the log where the program needs more: a bad line, or a log cut short.
  void failExhausted(const char* doing);
  std::string where() const;

  KeyLog log_;
  std::string log_name_;
  Clock& clock_;
  std::function<void(Nanos)> reach_;
  bool pace_real_time_;
  std::uint64_t slack_ticks_;
  std::size_t next_ = 0;
  std::uint64_t looks_ = 0;   // empty looks since the last event
  std::uint64_t checks_ = 0;  // counted empty checks since the last look or event
  bool after_sound_wait_ = false;
  bool shown_ = false;  // the pending key was shown by a look that did not take it
  bool input_ended_ = false;
  bool abandoned_ = false;
  bool quit_ = false;
  int end_signal_ = 0;
  std::string failure_;
};

}  // namespace graf::host

#pragma once

// A run's key log: what decided the run, one event a line. The program's path is fixed by
// what it found at each of its key checks, so each event says how many checks found
// nothing before it, and the run's tick clock at that moment; the real time beside it lets
// a replay keep the recorded pace. The text form is in key_log_format.h.

#include <cstdint>
#include <string>
#include <vector>

namespace graf::host {

constexpr int kKeyLogVersion = 1;

// The longest run a log may tell of: a day, in ticks and in milliseconds. A replay on
// virtual time runs every tick up to an event's, so a tick from an edited log must not
// keep it busy for years; a day of ticks takes well under a second.
constexpr std::uint64_t kKeyLogMostTicks = 86'400ull * 1'193'180 / 2048;
constexpr std::uint64_t kKeyLogMostMs = 86'400'000ull;
// The most key checks a line may count, and a whole log: a replay makes each of them, so an
// edited count must not keep it spinning for hours. Real sessions count a few a key.
constexpr std::uint64_t kKeyLogMostChecksALine = 1'000'000;
constexpr std::uint64_t kKeyLogMostChecks = 100'000'000;

struct KeyLogHeader {
  int version = kKeyLogVersion;
  std::string made_by;             // the graf version that recorded it
  bool input_redirected = false;   // the keys were standard input's bytes
  bool output_redirected = false;  // standard output was a pipe or a file
  bool virtual_clock = false;      // recorded on the headless host's virtual time
};

enum class KeyLogKind : std::uint8_t {
  kKey,       // a keystroke taken (or, redirected, a byte of standard input)
  kBreak,     // Ctrl+Break
  kPause,     // Pause or Ctrl+NumLock, once per press
  kEcho,      // Ctrl+PrtSc, once per press
  kPicture,   // Print Screen: a picture of the screen saved
  kQuit,      // the window closed, or no key can ever come
  kSignal,    // an end signal (SIGINT, SIGTERM, SIGHUP)
  kInputEnd,  // the end of a redirected standard input
  kStop,      // the program stopped the sound: its end began
  kEnd,       // the run ended here
};

// The events that a Break/Pause check finds, not a look at the type-ahead.
constexpr bool isFlagEvent(KeyLogKind kind) {
  return kind == KeyLogKind::kBreak || kind == KeyLogKind::kPause || kind == KeyLogKind::kEcho ||
         kind == KeyLogKind::kPicture || kind == KeyLogKind::kQuit || kind == KeyLogKind::kSignal;
}

struct KeyLogEvent {
  // Key checks that found nothing since the previous event: a look at the type-ahead (or a
  // byte not yet arrived), and Break/Pause checks since that look or event.
  std::uint64_t empty_looks = 0;
  std::uint64_t checks = 0;
  std::uint64_t tick = 0;     // the run's clock in ticks of 2048 / 1,193,180 s
  std::uint64_t real_ms = 0;  // real time since the run began
  KeyLogKind kind = KeyLogKind::kEnd;
  std::uint8_t code = 0;  // kKey: the ordinary code, or 0 with `scan`
  std::uint8_t scan = 0;
  int count = 1;  // kPause, kEcho: presses; kSignal: the signal number
  // A Break/Pause flag seen while the program waited for the sound: it is placed by the
  // tick, since how many checks such a wait makes depends on the sound device's pace.
  bool in_sound_wait = false;
  int line = 0;  // where it was read from, for a replay's messages
  friend bool operator==(const KeyLogEvent&, const KeyLogEvent&) = default;
};

struct KeyLog {
  KeyLogHeader header;
  std::vector<KeyLogEvent> events;
  // A line that could not be read: the replay runs up to it and ends there with this
  // reason (a log cut short, or edited by hand). Empty when every line was read.
  int bad_line = 0;
  std::string bad_reason;
};

}  // namespace graf::host

#pragma once

// The tune text: a small music language read into tones and silences.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace graf::console {

enum class Articulation : std::uint8_t { kNormal, kStaccato, kLegato };

// One set for the whole program; a tune's commands change it for the tunes after it.
struct TuneSettings {
  int tempo = 120;         // quarter notes per minute, 32..255
  int default_length = 4;  // 1 whole .. 64
  int octave = 4;          // 0..6
  Articulation articulation = Articulation::kNormal;
  bool background = false;  // false: PlayTune waits for the end of the tune
  friend bool operator==(const TuneSettings&, const TuneSettings&) = default;
};

// One element of the sound queue.
struct SoundEntry {
  bool tone = false;               // false: a silence
  bool note = false;               // a note's tone or a pause; clear for the gap after a tone
  std::uint32_t frequency_hz = 0;  // 0 for a silence
  std::uint32_t divisor = 0;       // timer divisor of the tone, 0 for a silence
  std::uint32_t units = 0;         // nominal 2.5 ms units
  std::uint32_t duration_ticks = 0;
  friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

// Variables that a tune text may name (`x` and `=name;`); either may be left empty, and
// a reference then raises error 5.
struct TuneLookup {
  std::function<std::optional<double>(std::string_view name)> number;
  std::function<std::optional<std::string>(std::string_view name)> text;
};

// Reads `tune` from left to right, changing `settings` and handing each entry to `emit`
// in order. Raises error 5 at the first fault; what was emitted before it stays emitted.
void readTune(std::string_view tune, TuneSettings& settings,
              const std::function<void(const SoundEntry&)>& emit, const TuneLookup& lookup = {});

// The frequency of `semitone` (1 = c .. 12 = b) in `octave` 0..6.
std::uint32_t noteFrequencyHz(int semitone, int octave);
// Units of a note or pause of length 1..64 at `tempo`, lengthened by `dots`; error 5
// beyond 65535.
std::uint32_t durationUnits(int tempo, int length, int dots);
// Ticks of an entry of `units`: 1.5 ticks per unit, at most 65535.
std::uint32_t unitsToTicks(std::uint32_t units);

}  // namespace graf::console

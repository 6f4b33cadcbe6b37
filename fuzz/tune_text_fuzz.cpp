// The tune text reader on arbitrary bytes, with variables that name the input itself so
// that chains of x are reached too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/errors/errors.h"
#include "console/sound/tune_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 32767) return 0;  // a text is at most 32767 bytes
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  graf::console::TuneLookup lookup;
  // Names turn into numbers by length and first letter: "ab" gives 2 * 1.5 = 3 and "nab" gives 3 *
  // -1000.5 = -3001.5, so the reader meets fractions and negative values; an empty name or one
  // starting with z is unknown.
  lookup.number = [](std::string_view name) -> std::optional<double> {
    if (name.empty() || name[0] == 'z') return std::nullopt;
    return static_cast<double>(name.size()) * (name[0] == 'n' ? -1000.5 : 1.5);
  };
  // A known name yields the whole input again, so a tune that plays a variable re-enters itself
  // until the reader stops the chain.
  lookup.text = [&](std::string_view name) -> std::optional<std::string> {
    if (name.empty() || name[0] == 'z') return std::nullopt;
    return std::string(text);
  };
  for (const bool with_lookup : {false, true}) {
    graf::console::TuneSettings settings;
    std::uint64_t ticks = 0;
    try {
      graf::console::readTune(
          text, settings,
          [&](const graf::console::SoundEntry& e) {
            if (e.duration_ticks == 0 || e.duration_ticks > 65535) __builtin_trap();
            if (e.tone && (e.divisor == 0 || e.frequency_hz == 0)) __builtin_trap();
            ticks += e.duration_ticks;
          },
          with_lookup ? lookup : graf::console::TuneLookup{});
    } catch (const graf::console::RuntimeError& e) {
      if (e.number != graf::console::kIllegalFunctionCall) __builtin_trap();
    }
    // Checked after an error as well: the settings live outside the try, so a tune that fails
    // halfway must still leave tempo, octave and length in range.
    if (settings.tempo < 32 || settings.tempo > 255 || settings.octave < 0 || settings.octave > 6 ||
        settings.default_length < 1 || settings.default_length > 64) {
      __builtin_trap();
    }
  }
  return 0;
}

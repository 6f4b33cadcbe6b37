#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace graf::host {

// A sample of -1..1 as a signed 16-bit sample, for the sound device and the WAV file alike.
inline std::int16_t toSample16(float sample) {
  return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace graf::host

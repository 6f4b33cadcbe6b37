#pragma once

// The one place that decides "no sound device": every back end with a real clock takes
// its tone output here. A sound device plays the tune and the bell when one opens;
// otherwise the silent tick thread keeps the tune's time, and tells the back end of each
// tone so that it can show the bell its own way (a terminal's BEL).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/sound/wav_writer.h"

namespace graf::host {

// Opens a sound device that records into `wav` when one is given; nullptr with `why_not`
// set when no device opens.
using SoundDeviceOpener =
    std::function<std::unique_ptr<ToneOutput>(WavWriter* wav, std::string& why_not)>;

struct ToneChoice {
  std::unique_ptr<ToneOutput> tone;
  // Why no device plays: empty when one does.
  std::string no_device;
};

// `open_device` may be empty (a build or a run without a sound device back end);
// `no_opener` is then the reason given. `tone_started` is called on the tick thread with
// each tone's divisor when there is no device; it must not block.
ToneChoice chooseToneOutput(const SoundDeviceOpener& open_device, WavWriter* wav,
                            std::function<void(std::uint32_t)> tone_started = nullptr,
                            std::string no_opener = "no sound device back end");

}  // namespace graf::host

/*
 * Tries the sound device first and falls back to the silent tick thread, handing the recording to
 * whichever is used.
 */
#include "host/sound/tone_choice.h"

#include <utility>

#include "host/sound/tick_thread.h"

namespace graf::host {

ToneChoice chooseToneOutput(const SoundDeviceOpener& open_device, WavWriter* wav,
                            std::function<void(std::uint32_t)> tone_started,
                            std::string no_opener) {
  ToneChoice choice;
  if (open_device) {
    choice.tone = open_device(wav, choice.no_device);
    if (choice.tone) {
      // The opener may have written a reason and still succeeded; an empty reason tells the caller
      // that a device plays.
      choice.no_device.clear();
      return choice;
    }
    if (choice.no_device.empty()) choice.no_device = "no sound device";
  } else {
    choice.no_device = std::move(no_opener);
  }
  choice.tone = std::make_unique<TickThread>(wav, std::move(tone_started));
  return choice;
}

}  // namespace graf::host

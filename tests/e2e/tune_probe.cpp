// Plays the welcome tune and the bell through a real tone back end, and measures
// recordings; the audio end-to-end test drives it.
//
//   graf_tune_probe play [--headless] [--wav FILE.wav] [--rest-ms N]
//     (--rest-ms: the tune, then N ms of silence in which the device may rest, then the bell)
//   graf_tune_probe measure FILE [RAW_RATE_HZ]   (a WAV, or raw 16-bit mono samples)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "console/sound/tune_player.h"
#include "host/headless/headless_host.h"
#if GRAF_WITH_WINDOW
#include "host/sdl/sdl_audio.h"
#include "host/sound/tone_choice.h"
#endif
#include "support/tone_analysis.h"

namespace {

void playOn(graf::host::ToneOutput& tone, int rest_ms = 0) {
  graf::console::TunePlayer player(tone, [] {});
  player.stop();
  player.PlayTune("l4c8p8c8l2g2");
  if (rest_ms > 0) {
    player.waitUntilSilent();
    std::this_thread::sleep_for(std::chrono::milliseconds(rest_ms));
  }
  player.bell();
  player.waitUntilSilent();
}

int play(int argc, char** argv) {
  bool headless = false;
  std::string wav_path;
  int rest_ms = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--wav" && i + 1 < argc) {
      wav_path = argv[++i];
    } else if (arg == "--rest-ms" && i + 1 < argc) {
      rest_ms = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (headless) {
    graf::host::HeadlessHost host({.wav = wav_path});
    playOn(host.tone());
    // A tick more, so that the recording ends in silence as a device's would.
    host.clock().advanceOneTick();
    host.finish();
    std::printf("headless\n");
    return 0;
  }
#if GRAF_WITH_WINDOW
  std::unique_ptr<graf::host::WavWriter> wav;
  if (!wav_path.empty()) {
    std::string why;
    wav = graf::host::WavWriter::create(wav_path, why);
    if (!wav) {
      std::fprintf(stderr, "cannot create %s: %s\n", wav_path.c_str(), why.c_str());
      return 1;
    }
  }
  {
    // As the window takes its sound: the device, or the silent tick without one.
    std::uint32_t rate_hz = 0;
    const auto open_device = [&](graf::host::WavWriter* w, std::string& why_not) {
      auto audio = graf::host::SdlAudio::open(w, why_not);
      if (audio) rate_hz = audio->sampleRateHz();
      return audio;
    };
    graf::host::ToneChoice choice = graf::host::chooseToneOutput(open_device, wav.get());
    if (choice.no_device.empty()) {
      std::printf("device %u\n", rate_hz);
    } else {
      std::printf("no-device %s\n", choice.no_device.c_str());
    }
    playOn(*choice.tone, rest_ms);
  }
  if (wav && !wav->close()) {
    std::fprintf(stderr, "writing %s failed\n", wav_path.c_str());
    return 1;
  }
#else
  (void)rest_ms;
  std::fprintf(stderr, "this build has no sound device back end\n");
  return 2;
#endif
  return 0;
}

int measure(int argc, char** argv) {
  if (argc < 3) return 2;
  std::uint32_t rate_hz = argc > 3 ? static_cast<std::uint32_t>(std::atoi(argv[3])) : 0;
  const std::vector<float> samples = graf::testing::readWav(argv[2], &rate_hz);
  if (samples.empty() || rate_hz == 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  for (const graf::testing::MeasuredTone& t : graf::testing::measureTones(samples, rate_hz)) {
    std::printf("tone %.2f %.2f %.3f %u\n", t.start_sample, t.length_samples, t.frequency_hz,
                rate_hz);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "play") return play(argc, argv);
  if (mode == "measure") return measure(argc, argv);
  std::fprintf(stderr, "usage: %s play [--headless] [--wav FILE] | measure FILE [RATE]\n", argv[0]);
  return 2;
}

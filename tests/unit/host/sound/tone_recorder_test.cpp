/*
 * Plays a tune and the bell through a headless host into a WAV file, then reads the file back and
 * measures its tones. This covers the path from the tune string to the samples on disk. The host
 * finishes and goes out of scope before the file is opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/sound/tune_player.h"
#include "host/headless/headless_host.h"
#include "support/tone_analysis.h"

namespace graf::host {
namespace {

// Keeps the fraction, since the comparisons allow one sample either way: tick 298 at 48000 Hz is
// sample 24551.7.
double ticksToSamples(double ticks, std::uint32_t rate_hz) {
  return ticks * 2048.0 * rate_hz / 1193180.0;
}

TEST(ToneRecording, WavOfTheWelcomeTuneAndBellMeasuresTheirTones) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("graf_tune_" + std::to_string(::getpid()) + ".wav"))
                               .string();
  {
    HeadlessHost headless({.capture_streams = true, .wav = path});
    {
      console::TunePlayer player(headless.tone(), [] {});
      player.PlayTune("l4c8p8c8l2g2");
      player.bell();
      player.waitUntilSilent();
      headless.clock().advanceOneTick();
    }
    headless.finish();
    ASSERT_EQ(headless.captured()->error(), "") << "the WAV file was written whole";
  }
  std::uint32_t rate_hz = 0;
  const std::vector<float> samples = testing::readWav(path.c_str(), &rate_hz);
  // Removed before the checks of its contents, so a failed one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(rate_hz, 48000u);

  const struct {
    double hz;
    double start_tick;  // from the tick that starts the first tone
    double ticks;
  } expected[] = {{1047.6, 0, 130}, {1047.6, 298, 130}, {1570.0, 446, 525}, {800.3, 1047, 146}};
  const std::vector<testing::MeasuredTone> tones = testing::measureTones(samples, rate_hz);
  // Must stop the test on a mismatch, because the loop indexes `expected` by the measured tones.
  ASSERT_EQ(tones.size(), std::size(expected));
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_NEAR(tones[i].frequency_hz, expected[i].hz, 0.5) << i;
    EXPECT_NEAR(tones[i].start_sample, ticksToSamples(expected[i].start_tick, rate_hz), 1.0) << i;
    EXPECT_NEAR(tones[i].length_samples, ticksToSamples(expected[i].ticks, rate_hz), 1.0) << i;
  }
}

}  // namespace
}  // namespace graf::host

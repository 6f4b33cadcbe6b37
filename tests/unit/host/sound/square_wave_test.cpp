/*
 * Checks the timer's tick grid and the sound laid on it. The rounding of ticks to samples and to
 * nanoseconds is compared with whole-number arithmetic and worked values first. Then runs of
 * divisors go tick by tick through a ToneRecorder, and the samples it delivers are measured for
 * tone edges, pitch and aliasing. The last test gives the aliasing measure a plain square, to show
 * that it can fail.
 */
#include "host/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/sound/tick_samples.h"
#include "host/sound/tick_time.h"
#include "host/sound/tone_recorder.h"
#include "support/tone_analysis.h"

namespace graf::host {
namespace {

// A divisor of 0 is silence; another one sounds at 1193180 / divisor Hz, so 760 is about 1570 Hz.
struct DivisorRun {
  std::uint32_t divisor;
  std::uint32_t ticks;
};

// Samples of the tick-by-tick divisors `runs`, on the tick grid.
std::vector<float> record(std::uint32_t rate_hz, const std::vector<DivisorRun>& runs) {
  std::vector<float> out;
  ToneRecorder recorder(rate_hz,
                        [&](const float* s, std::size_t n) { out.insert(out.end(), s, s + n); });
  for (const DivisorRun& r : runs) {
    for (std::uint32_t i = 0; i < r.ticks; ++i) recorder.tick(r.divisor);
  }
  recorder.finish();
  return out;
}

// Multiplying before the one division keeps the rounding from adding up over the ticks: tick 3 at
// 48000 Hz is 294912000 / 1193180, sample 247.
std::size_t tickStartSample(std::uint64_t tick, std::uint32_t rate_hz) {
  return static_cast<std::size_t>(tick * 2048 * rate_hz / 1193180);
}

TEST(TickSamples, TickBoundariesFallOnExactSamples) {
  for (const std::uint32_t rate : {48000u, 44100u, 22050u, 8000u}) {
    TickSamples ticks(rate);
    std::uint64_t total = 0;
    // 1193180 is 20 * 59659 and 2048 * rate divides by 20 at these rates, so the remainder is back
    // at zero after 59659 ticks; two rounds cover the cycle and its restart.
    for (std::uint64_t k = 1; k <= 59659 * 2; ++k) {
      total += ticks.nextTickSamples();
      ASSERT_EQ(total, tickStartSample(k, rate)) << rate << " Hz, tick " << k;
    }
  }
}

TEST(TickTime, TicksFallAt2048PeriodsOfTheTimerClockRoundedDown) {
  const struct {
    std::uint64_t tick;
    std::int64_t ns;
  } cases[] = {
      {0, 0},
      {1, 1'716'421},                           // 1,716,421.66 ns
      {298'295, 512'000'000'000},               // a quarter of the clock's rate: exactly 512 s
      {1ull << 40, 1'887'225'576'765'658'157},  // years of ticks, no product overflows
  };
  for (const auto& c : cases) EXPECT_EQ(tickTime(c.tick).count(), c.ns) << c.tick;
  // tickAt is its inverse: a tick counts from the nanosecond it falls at.
  for (const auto& c : cases) {
    // Tick 1 falls at 1,716,421.66 ns but counts from 1,716,421, where a plain division rounded
    // down would still give tick 0.
    EXPECT_EQ(tickAt(Nanos(c.ns)), c.tick);
    if (c.tick > 0) {
      EXPECT_EQ(tickAt(Nanos(c.ns - 1)), c.tick - 1);
    }
  }
  EXPECT_EQ(tickAt(Nanos(-5)), 0u);
}

TEST(SquareWave, TonesStartAndEndOnTheirTickSamples) {
  const std::vector<DivisorRun> runs = {{0, 3},  {1139, 130}, {0, 18},   {1139, 130},
                                        {0, 18}, {760, 525},  {150, 40}, {0, 10}};
  const double expected_hz[] = {1193180.0 / 1139, 1193180.0 / 1139, 1193180.0 / 760,
                                1193180.0 / 150};
  for (const std::uint32_t rate : {48000u, 44100u}) {
    const std::vector<float> samples = record(rate, runs);
    const std::vector<testing::MeasuredTone> tones = testing::measureTones(samples, rate);
    // The g and the high b follow each other without silence: one measured run.
    ASSERT_EQ(tones.size(), 3u) << rate;
    // Running sums of the ticks in `runs`: 3 + 130 = 133, + 18 = 151, + 130 = 281, + 18 = 299. The
    // third tone holds two pitches, so only its edges are checked as a whole.
    const std::uint64_t starts[] = {3, 151, 299};
    const std::uint64_t ends[] = {133, 281, 299 + 525 + 40};
    for (std::size_t i = 0; i < tones.size(); ++i) {
      const auto start = static_cast<double>(tickStartSample(starts[i], rate));
      const auto end = static_cast<double>(tickStartSample(ends[i], rate));
      EXPECT_NEAR(static_cast<double>(tones[i].start_sample), start, 1.0) << rate << " #" << i;
      EXPECT_NEAR(static_cast<double>(tones[i].start_sample + tones[i].length_samples), end, 1.0)
          << rate << " #" << i;
    }
    EXPECT_NEAR(tones[0].frequency_hz, expected_hz[0], 0.5);
    EXPECT_NEAR(tones[1].frequency_hz, expected_hz[1], 0.5);
    // The g alone, cut from the run on the tick grid.
    const std::size_t g_start = tickStartSample(299, rate), g_end = tickStartSample(824, rate);
    const std::vector<testing::MeasuredTone> g = testing::measureTones(
        std::span<const float>(samples).subspan(g_start, g_end - g_start), rate);
    ASSERT_FALSE(g.empty());
    EXPECT_NEAR(g[0].frequency_hz, expected_hz[2], 0.5) << rate;
  }
}

TEST(SquareWave, GOfTheTuneHasNoComponentWithin50DbButOddHarmonics) {
  for (const std::uint32_t rate : {48000u, 44100u}) {
    const std::vector<float> samples = record(rate, {{760, 525}});
    const double worst = testing::worstNonHarmonicDb(samples, rate, 1193180.0 / 760);
    RecordProperty("worst_db_" + std::to_string(rate), std::to_string(worst));
    EXPECT_LT(worst, -50.0) << rate << " Hz";
  }
}

TEST(SquareWave, SpectrumCheckCatchesTheAliasingOfAPlainSquare) {
  const std::uint32_t rate = 48000;
  std::vector<float> plain(43000);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // A period is about 30.6 samples, so harmonics above 24000 Hz fold back between the true ones:
    // the 17th, near 26690 Hz, lands near 21310 Hz.
    const double periods = static_cast<double>(i) * 1193180.0 / 760 / rate;
    plain[i] = periods - std::floor(periods) < 0.5 ? 0.3f : -0.3f;
  }
  EXPECT_GT(testing::worstNonHarmonicDb(plain, rate, 1193180.0 / 760), -40.0);
}

}  // namespace
}  // namespace graf::host

/*
 * Renders each tick's divisor into one reused buffer and passes the samples to the sink, less the
 * first kLatencySamples.
 */
#include "host/sound/tone_recorder.h"

#include <algorithm>
#include <utility>

namespace graf::host {

ToneRecorder::ToneRecorder(std::uint32_t sample_rate_hz, SampleSink sink)
    : wave_(sample_rate_hz),
      ticks_(sample_rate_hz),
      sink_(std::move(sink)),
      buffer_(std::max<std::size_t>(TickSamples::maxTickSamples(sample_rate_hz),
                                    SquareWave::kLatencySamples)) {}

void ToneRecorder::tick(std::uint32_t divisor) {
  wave_.setDivisor(divisor);
  const std::uint32_t count = ticks_.nextTickSamples();
  wave_.render(buffer_.data(), count);
  // At 48,000 Hz the first tick has 82 samples: 20 are dropped and 62 reach the sink; later ticks
  // pass whole.
  const std::size_t dropped = std::min<std::size_t>(static_cast<std::size_t>(skip_), count);
  skip_ -= static_cast<int>(dropped);
  if (count > dropped) sink_(buffer_.data() + dropped, count - dropped);
}

void ToneRecorder::finish() {
  wave_.setDivisor(0);
  const std::size_t count = SquareWave::kLatencySamples - static_cast<std::size_t>(skip_);
  wave_.render(buffer_.data(), SquareWave::kLatencySamples);
  // Before the lag was used up, the first samples are still the skipped ones.
  if (count > 0) sink_(buffer_.data() + skip_, count);
  // With the whole lag marked as skipped again, a second finish() hands over nothing.
  skip_ = SquareWave::kLatencySamples;
}

}  // namespace graf::host

#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace graf::host {

// A 16-bit mono PCM WAV file, its sizes filled in when it is closed. Writing stops at the
// format's 4 GiB limit so that the file stays readable.
class WavWriter {
 public:
  static constexpr std::uint32_t kSampleRateHz = 48000;

  // nullptr when the file cannot be created.
  static std::unique_ptr<WavWriter> create(const std::string& path,
                                           std::uint32_t sample_rate_hz = kSampleRateHz);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void write(const float* samples, std::size_t count);
  // Fills in the header and closes; false when a write failed on the way.
  bool close();
  std::uint32_t sampleRateHz() const { return sample_rate_hz_; }

 private:
  WavWriter(std::FILE* file, std::uint32_t sample_rate_hz);
  bool writeHeader();

  std::FILE* file_;
  std::uint32_t sample_rate_hz_;
  std::uint64_t data_bytes_ = 0;
  bool failed_ = false;
};

}  // namespace graf::host

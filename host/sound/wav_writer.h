#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/system/file_replacement.h"

namespace graf::host {

// A 16-bit mono PCM WAV file. The recording grows in a temporary file beside its target
// whose header is rewritten with the true sizes at every flush (ten times a second of
// sound), so that a run killed outright leaves a playable recording up to its last flush
// there; closing puts it in place of the old file only when all of it was written.
// Writing stops at the format's 4 GiB limit so that the file stays readable.
class WavWriter {
 public:
  static constexpr std::uint32_t kSampleRateHz = 48000;

  // nullptr when the file cannot be created; `why` then holds the system's text.
  static std::unique_ptr<WavWriter> create(const std::string& path, std::string& why,
                                           std::uint32_t sample_rate_hz = kSampleRateHz);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void write(const float* samples, std::size_t count);
  // Writes what is held back and makes the header tell it.
  bool flush();
  // Flushes, syncs and renames the recording over the target; false when a write failed
  // on the way (the old file is then as it was, and failure() tells why).
  bool close();
  std::uint32_t sampleRateHz() const { return sample_rate_hz_; }
  std::string failure() const;
  // The temporary file's name beside the target, while the recording is not in place.
  const std::string& temporaryName() const { return file_.temporaryName(); }

 private:
  WavWriter(const std::filesystem::path& target, std::uint32_t sample_rate_hz);
  bool writeHeader();

  FileReplacement file_;
  std::uint32_t sample_rate_hz_;
  std::size_t flush_bytes_;
  std::vector<std::uint8_t> pending_;  // converted samples not yet written
  std::uint64_t data_bytes_ = 0;       // written or pending
  bool closed_ = false;
  bool placed_ = false;
};

}  // namespace graf::host

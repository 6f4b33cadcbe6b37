#include "host/sound/wav_writer.h"

#include <algorithm>
#include <array>

#include "host/sound/sample16.h"

namespace graf::host {
namespace {

constexpr std::uint64_t kHeaderBytes = 44;
constexpr std::uint64_t kMaxDataBytes = (0xFFFFFFFFull - 36) & ~std::uint64_t{1};

void put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path,
                                             std::uint32_t sample_rate_hz) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  std::unique_ptr<WavWriter> writer(new WavWriter(file, sample_rate_hz));
  if (!writer->writeHeader()) return nullptr;
  return writer;
}

WavWriter::WavWriter(std::FILE* file, std::uint32_t sample_rate_hz)
    : file_(file), sample_rate_hz_(sample_rate_hz) {}

WavWriter::~WavWriter() {
  close();
}

bool WavWriter::writeHeader() {
  std::array<unsigned char, kHeaderBytes> h{};
  const auto data = static_cast<std::uint32_t>(data_bytes_);
  std::copy_n("RIFF", 4, h.begin());
  put32(&h[4], static_cast<std::uint32_t>(36 + data_bytes_));
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  put32(&h[16], 16);
  put16(&h[20], 1);  // PCM
  put16(&h[22], 1);  // mono
  put32(&h[24], sample_rate_hz_);
  put32(&h[28], sample_rate_hz_ * 2);
  put16(&h[32], 2);
  put16(&h[34], 16);
  std::copy_n("data", 4, h.begin() + 36);
  put32(&h[40], data);
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) return false;
  return std::fseek(file_, 0, SEEK_END) == 0;
}

void WavWriter::write(const float* samples, std::size_t count) {
  if (file_ == nullptr || failed_) return;
  std::array<unsigned char, 1024> bytes;
  while (count > 0) {
    std::size_t n = std::min(count, bytes.size() / 2);
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, (kMaxDataBytes - data_bytes_) / 2));
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
      put16(&bytes[2 * i], static_cast<std::uint16_t>(toSample16(samples[i])));
    }
    if (std::fwrite(bytes.data(), 1, 2 * n, file_) != 2 * n) {
      failed_ = true;
      return;
    }
    data_bytes_ += 2 * n;
    samples += n;
    count -= n;
  }
}

bool WavWriter::close() {
  if (file_ == nullptr) return !failed_;
  const bool header_ok = writeHeader();
  const bool closed_ok = std::fclose(file_) == 0;
  file_ = nullptr;
  failed_ = failed_ || !header_ok || !closed_ok;
  return !failed_;
}

}  // namespace graf::host

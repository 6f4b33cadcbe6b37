/*
 * Converts float samples to 16-bit PCM and gathers them in a buffer, which goes to the file behind
 * a 44-byte header each time it fills. The constructor writes nothing, so create() puts down the
 * first header, for zero samples. Write, flush and close share one count of data bytes that
 * includes those still buffered.
 */
#include "host/sound/wav_writer.h"

#include <algorithm>
#include <array>

#include "host/sound/sample16.h"
#include "host/system/command_line.h"

namespace graf::host {
namespace {

constexpr std::uint64_t kHeaderBytes = 44;
// Even, so that no sample is split, and small enough that the RIFF size, 36 more, fits 32 bits:
// 4,294,967,258 + 36 = 4,294,967,294.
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

std::unique_ptr<WavWriter> WavWriter::create(const std::string& path, std::string& why,
                                             std::uint32_t sample_rate_hz) {
  std::unique_ptr<WavWriter> writer(new WavWriter(pathFromText(path), sample_rate_hz));
  if (!writer->writeHeader()) {
    why = writer->failure();
    // Makes the destructor's close() return at once.
    writer->closed_ = true;
    return nullptr;
  }
  return writer;
}

WavWriter::WavWriter(const std::filesystem::path& target, std::uint32_t sample_rate_hz)
    : file_(target, FileReplacement::Temporary::kNamed),
      sample_rate_hz_(sample_rate_hz),
      // A tenth of a second of sound between flushes.
      flush_bytes_(std::max<std::size_t>(2, sample_rate_hz / 10 * 2)) {
  pending_.reserve(flush_bytes_);
}

WavWriter::~WavWriter() {
  close();
}

std::string WavWriter::failure() const {
  return file_.failure();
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
  return file_.writeAt(0, h);
}

void WavWriter::write(const float* samples, std::size_t count) {
  if (closed_ || file_.failed()) return;
  while (count > 0) {
    std::size_t n = std::min(count, (flush_bytes_ - pending_.size()) / 2);
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, (kMaxDataBytes - data_bytes_) / 2));
    // Either the buffer is full or the size limit is reached; at the limit, what is pending stays
    // for the next flush.
    if (n == 0) {
      if (data_bytes_ >= kMaxDataBytes || !flush()) return;
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      std::array<unsigned char, 2> sample;
      put16(sample.data(), static_cast<std::uint16_t>(toSample16(samples[i])));
      pending_.insert(pending_.end(), sample.begin(), sample.end());
    }
    data_bytes_ += 2 * n;
    samples += n;
    count -= n;
  }
}

bool WavWriter::flush() {
  if (closed_ || file_.failed()) return false;
  // The count includes pending bytes, so the write offset subtracts them: with 19,200 counted and
  // 9,600 pending it is 44 + 9,600.
  if (pending_.empty()) return true;
  // The samples first, then the header that counts them: at no moment does the header
  // claim more than the file holds.
  if (!file_.writeAt(kHeaderBytes + data_bytes_ - pending_.size(), pending_)) return false;
  pending_.clear();
  return writeHeader();
}

bool WavWriter::close() {
  if (closed_) return placed_;
  // Must come before closed_ is set, since flush() refuses once closed.
  const bool flushed = flush();
  closed_ = true;
  placed_ = flushed && file_.replaceTarget();
  if (!placed_) file_.abandon();
  return placed_;
}

}  // namespace graf::host

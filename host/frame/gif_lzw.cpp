#include "host/frame/gif_lzw.h"

namespace graf::host {

namespace {

constexpr std::uint16_t kClear = 1 << kGifCodeSize;
constexpr std::uint16_t kEnd = kClear + 1;
constexpr std::uint16_t kFirstFree = kClear + 2;

// Codes packed from the lowest bit up into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  void put(std::uint16_t code, int width) {
    bits_ |= std::uint32_t{code} << count_;
    count_ += width;
    while (count_ >= 8) {
      byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  std::vector<std::uint8_t> finish() {
    if (count_ > 0) byte(static_cast<std::uint8_t>(bits_));
    if (block_start_ != kNone) out_[block_start_] = static_cast<std::uint8_t>(block_length_);
    return std::move(out_);
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  void byte(std::uint8_t value) {
    if (block_start_ == kNone || block_length_ == 255) {
      if (block_start_ != kNone) out_[block_start_] = 255;
      block_start_ = out_.size();
      out_.push_back(0);
      block_length_ = 0;
    }
    out_.push_back(value);
    ++block_length_;
  }

  std::vector<std::uint8_t> out_;
  std::size_t block_start_ = kNone;
  int block_length_ = 0;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

GifLzw::GifLzw() : next_(std::make_unique<std::array<std::uint16_t, kMostCodes * kColours>>()) {
  next_->fill(0);
  used_.reserve(kMostCodes);
}

void GifLzw::clear() {
  for (const std::uint32_t slot : used_) (*next_)[slot] = 0;
  used_.clear();
}

std::vector<std::uint8_t> GifLzw::blocks(const Frame& frame, PixelRect rect) {
  clear();
  CodeWriter out;
  int width = kGifCodeSize + 1;
  std::uint16_t free_code = kFirstFree;
  out.put(kClear, width);
  int current = -1;
  for (int y = rect.top_px; y < rect.top_px + rect.height_px; ++y) {
    const std::uint8_t* row = &frame[y * kFrameWidthPx + rect.left_px];
    for (int x = 0; x < rect.width_px; ++x) {
      const std::uint8_t colour = row[x] & (kColours - 1);
      if (current < 0) {
        current = colour;
        continue;
      }
      const std::uint32_t slot = static_cast<std::uint32_t>(current) * kColours + colour;
      if (const std::uint16_t code = (*next_)[slot]; code != 0) {
        current = code;
        continue;
      }
      out.put(static_cast<std::uint16_t>(current), width);
      current = colour;
      if (free_code == kMostCodes - 1) {
        // The dictionary is full: start again, and tell the decoder so.
        out.put(kClear, width);
        clear();
        width = kGifCodeSize + 1;
        free_code = kFirstFree;
      } else {
        (*next_)[slot] = free_code++;
        used_.push_back(slot);
        // The decoder widens its codes once the next free one no longer fits.
        if (free_code > (1 << width) && width < 12) ++width;
      }
    }
  }
  if (current >= 0) out.put(static_cast<std::uint16_t>(current), width);
  // The decoder enters one more string after the last code, and may widen for the end.
  if (free_code >= (1 << width) && width < 12) ++width;
  out.put(kEnd, width);
  return out.finish();
}

}  // namespace graf::host

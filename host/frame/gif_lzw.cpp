#include "host/frame/gif_lzw.h"

#include <algorithm>
#include <cstring>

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

// The end of the run of `colour` from `at`, sought a word at a time.
std::size_t runEnd(const std::uint8_t* p, std::size_t at, std::size_t n, std::uint8_t colour) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  const std::uint64_t all = colour * std::uint64_t{0x0101010101010101};
  for (std::uint64_t word; at + kWord <= n; at += kWord) {
    std::memcpy(&word, p + at, kWord);
    if (word != all) break;
  }
  while (at < n && p[at] == colour) ++at;
  return at;
}

}  // namespace

GifLzw::GifLzw()
    : next_(std::make_unique<std::array<std::uint16_t, kMostCodes * kColours>>()),
      // Only the codes up to each colour's run length are read, and they are written first.
      run_code_(
          std::make_unique_for_overwrite<std::array<std::uint16_t, kColours * kMostCodes>>()) {
  used_.reserve(kMostCodes);
  resetRuns();
}

void GifLzw::clear() {
  for (const std::uint32_t slot : used_) (*next_)[slot] = 0;
  used_.clear();
  resetRuns();
}

void GifLzw::resetRuns() {
  for (int colour = 0; colour < kColours; ++colour) {
    (*run_code_)[colour * kMostCodes + 1] = static_cast<std::uint16_t>(colour);
    run_length_[colour] = 1;
  }
}

std::vector<std::uint8_t> GifLzw::blocks(const Frame& frame, PixelRect rect) {
  pixels_.resize(static_cast<std::size_t>(rect.width_px) * rect.height_px);
  for (int y = 0; y < rect.height_px; ++y) {
    const std::uint8_t* row = &frame[(rect.top_px + y) * kFrameWidthPx + rect.left_px];
    std::uint8_t* to = &pixels_[static_cast<std::size_t>(y) * rect.width_px];
    for (int x = 0; x < rect.width_px; ++x) to[x] = row[x] & (kColours - 1);
  }
  clear();
  CodeWriter out;
  int width = kGifCodeSize + 1;
  std::uint16_t free_code = kFirstFree;
  out.put(kClear, width);
  // Emits `code` and enters it followed by the next pixel's colour as `slot`; false when
  // the dictionary was full and started again instead.
  const auto emit = [&](std::uint16_t code, std::uint32_t slot) {
    out.put(code, width);
    if (free_code == kMostCodes - 1) {
      // The dictionary is full: start again, and tell the decoder so.
      out.put(kClear, width);
      clear();
      width = kGifCodeSize + 1;
      free_code = kFirstFree;
      return false;
    }
    (*next_)[slot] = free_code++;
    used_.push_back(slot);
    // The decoder widens its codes once the next free one no longer fits.
    if (free_code > (1 << width) && width < 12) ++width;
    return true;
  };
  const std::uint8_t* const p = pixels_.data();
  const std::size_t n = pixels_.size();
  std::size_t at = 0, run_end = 0;
  while (at < n) {
    // A string starts here: first as long a run of its colour as the dictionary holds.
    const int colour = p[at];
    if (at >= run_end) run_end = runEnd(p, at + 1, n, static_cast<std::uint8_t>(colour));
    const std::size_t run = run_end - at;
    const int known = std::min<int>(static_cast<int>(std::min<std::size_t>(run, kMostCodes)),
                                    run_length_[colour]);
    std::uint16_t current = (*run_code_)[colour * kMostCodes + known];
    at += known;
    if (static_cast<std::size_t>(known) < run) {
      const std::uint16_t entered = free_code;
      if (emit(current, std::uint32_t{current} * kColours + colour)) {
        (*run_code_)[colour * kMostCodes + known + 1] = entered;
        run_length_[colour] = known + 1;
      }
      continue;
    }
    // The run is over: on through the dictionary, pixel by pixel.
    for (;; ++at) {
      if (at == n) {
        out.put(current, width);
        break;
      }
      const std::uint32_t slot = std::uint32_t{current} * kColours + p[at];
      if (const std::uint16_t code = (*next_)[slot]; code != 0) {
        current = code;
        continue;
      }
      emit(current, slot);
      break;
    }
  }
  // The decoder enters one more string after the last code, and may widen for the end.
  if (free_code >= (1 << width) && width < 12) ++width;
  out.put(kEnd, width);
  return out.finish();
}

}  // namespace graf::host

/*
 * Turns the palette and the frame into 32-bit pixels, and keeps the rows and times that decide
 * what is presented when. Changed rows gather in one bit set until take() hands them over, clears
 * them and restarts both timings.
 */
#include "host/frame/presentation.h"

#include <algorithm>
#include <cstring>

namespace graf::host {

std::array<std::uint32_t, 16> packPalette(const Palette& palette, PixelLayout layout) {
  std::array<std::uint32_t, 16> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const std::uint32_t r = palette[i].r, g = palette[i].g, b = palette[i].b;
    if (layout == PixelLayout::kArgbWord) {
      packed[i] = 0xFF000000u | r << 16 | g << 8 | b;
    } else {
      // Copying bytes keeps R, G, B, A in memory order on any byte order; a shifted word would
      // not.
      const std::array<std::uint8_t, 4> bytes{palette[i].r, palette[i].g, palette[i].b, 0xFF};
      std::memcpy(&packed[i], bytes.data(), bytes.size());
    }
  }
  return packed;
}

void ChangedRows::add(int top_px, int end_px) {
  // Clamping keeps bitset::set from throwing: add(-5, 3) marks rows 0 to 2, and an empty range
  // marks none.
  top_px = std::max(top_px, 0);
  end_px = std::min(end_px, kFrameHeightPx);
  for (int y = top_px; y < end_px; ++y) rows_.set(static_cast<std::size_t>(y));
}

bool ChangedRows::anyIn(int top_px, int end_px) const {
  for (int y = std::max(top_px, 0); y < std::min(end_px, kFrameHeightPx); ++y) {
    if (test(y)) return true;
  }
  return false;
}

int ChangedRows::top() const {
  for (int y = 0; y < kFrameHeightPx; ++y) {
    if (test(y)) return y;
  }
  return 0;
}

int ChangedRows::end() const {
  for (int y = kFrameHeightPx; y > 0; --y) {
    if (test(y - 1)) return y;
  }
  return 0;
}

void expandRows(const Frame& frame, const std::array<std::uint32_t, 16>& colours, int top_px,
                int end_px, void* pixels, int pitch_bytes) {
  auto* out = static_cast<std::uint8_t*>(pixels);
  // `pixels` receives row top_px, not row 0; the range is not clamped here, so it must lie inside
  // the frame.
  for (int y = top_px; y < end_px; ++y, out += pitch_bytes) {
    const std::uint8_t* src = frame.data() + static_cast<std::size_t>(y) * kFrameWidthPx;
    auto* row = reinterpret_cast<std::uint32_t*>(out);
    for (int x = 0; x < kFrameWidthPx; ++x) row[x] = colours[src[x] & 0x0F];
  }
}

bool PresentPacing::dueWhileBusy(Nanos now) {
  if (!pending()) return false;
  // The first look only stamps the time: with a 16 ms period, a frame first seen at 20 ms can go
  // out from 36 ms.
  if (!pending_since_) pending_since_ = now;
  return due(now) && now - *pending_since_ >= refresh_period_;
}

ChangedRows PresentPacing::take(Nanos now) {
  const ChangedRows rows = changed_;
  changed_ = ChangedRows{};
  pending_since_.reset();
  last_present_ = now;
  ++present_count_;
  return rows;
}

}  // namespace graf::host

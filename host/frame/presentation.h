#pragma once

// What every back end that shows the frame shares: the palette as packed pixels, the
// rows changed since the last present, and the pacing of at most one present per
// display refresh (always presenting before the program waits).
//
// The pacing presents on the leading edge: a frame that follows a quiet period goes out
// as soon as the program waits, which it does at once after an echo, so a key's echo is
// never held back a refresh; only a burst of drawing that goes on for a whole period
// without a wait is presented from inside it, once a period.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "host/host.h"

namespace graf::host {

// The palette as 32-bit pixels: 0xAARRGGBB in a native word (a window texture's
// ARGB8888), or the bytes R, G, B, A in memory order (a browser canvas).
enum class PixelLayout { kArgbWord, kRgbaBytes };
std::array<std::uint32_t, 16> packPalette(const Palette& palette, PixelLayout layout);

// Pixel rows of the frame changed since the back end last sent it.
class ChangedRows {
 public:
  void add(int top_px, int end_px);
  void addAll() { rows_.set(); }
  bool any() const { return rows_.any(); }
  bool test(int y_px) const { return rows_.test(static_cast<std::size_t>(y_px)); }
  bool anyIn(int top_px, int end_px) const;
  // The first changed row and one past the last; {0, 0} when none changed.
  int top() const;
  int end() const;

 private:
  std::bitset<kFrameHeightPx> rows_;
};

// Writes the frame's rows [top_px, end_px) through `colours` into 32-bit pixels whose
// rows lie `pitch_bytes` apart, the first at `pixels`.
void expandRows(const Frame& frame, const std::array<std::uint32_t, 16>& colours, int top_px,
                int end_px, void* pixels, int pitch_bytes);

class PresentPacing {
 public:
  void setRefreshPeriod(Nanos period) { refresh_period_ = period; }
  Nanos refreshPeriod() const { return refresh_period_; }

  void changed(int top_px, int end_px) { changed_.add(top_px, end_px); }
  // Everything must be shown again (a new window, a resize, an exposed window).
  void changedAll() { changed_.addAll(); }
  bool pending() const { return changed_.any(); }
  // Whether a frame is waiting and a refresh period has passed since the last present:
  // the test before the program waits.
  bool due(Nanos now) const { return pending() && now - last_present_ >= refresh_period_; }
  // The test while the program runs on (its statement checks): due, and changed for a
  // whole period already, so that a frame half drawn (an echo's erased cursor before its
  // character) does not go out ahead of the rest. The first look at a changed frame
  // starts its period.
  bool dueWhileBusy(Nanos now);
  // The rows to present now; counts the present and starts the next period.
  ChangedRows take(Nanos now);
  // For a display that has just opened: its first present comes `grace` from now (or when
  // the program waits), so that it shows the first screen the program draws, not the
  // empty frame followed a whole period later by that screen.
  void awaitFirstFrame(Nanos now, Nanos grace) {
    last_present_ = now - refresh_period_ + grace;
    pending_since_ = last_present_;
  }
  long presentCount() const { return present_count_; }

 private:
  ChangedRows changed_;
  Nanos refresh_period_{1'000'000'000 / 60};
  Nanos last_present_{};
  std::optional<Nanos> pending_since_;  // when a busy look first saw the frame changed
  long present_count_ = 0;
};

}  // namespace graf::host

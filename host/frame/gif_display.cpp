#include "host/frame/gif_display.h"

#include <algorithm>
#include <cstring>

namespace graf::host {

namespace {

constexpr std::int64_t kNanosPerCs = 10'000'000;

// The smallest rectangle inside rows [top, end) where the two frames differ.
PixelRect differingRect(const Frame& a, const Frame& b, int top_px, int end_px) {
  int left = kFrameWidthPx, right = -1, top = -1, bottom = -1;
  for (int y = top_px; y < end_px; ++y) {
    const std::uint8_t* ra = &a[y * kFrameWidthPx];
    const std::uint8_t* rb = &b[y * kFrameWidthPx];
    if (std::memcmp(ra, rb, kFrameWidthPx) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x0 = 0, x1 = kFrameWidthPx - 1;
    while (ra[x0] == rb[x0]) ++x0;
    while (ra[x1] == rb[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

std::uint64_t GifDisplay::nowCs() const {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, clock_.now().count()) / kNanosPerCs);
}

bool GifDisplay::open(const Frame& frame, const Palette& palette) {
  if (!inner_.open(frame, palette)) return false;
  if (writer_) return true;
  frame_ = &frame;
  writer_.emplace(palette);
  current_ = std::make_unique<Frame>(frame);
  held_ = std::make_unique<Frame>();
  shown_ = std::make_unique<Frame>();
  last_change_cs_ = nowCs();
  return true;
}

void GifDisplay::writeHeld(std::uint64_t until_cs) {
  // The first frame is the whole screen; later ones only what changed.
  const PixelRect rect = anything_written_
                             ? differingRect(*held_, *shown_, held_band_.top_px, held_band_.end_px)
                             : PixelRect{0, 0, kFrameWidthPx, kFrameHeightPx};
  writer_->addFrame(*held_, rect, until_cs - held_cs_);
  std::memcpy(shown_->data(), held_->data(), held_->size());
  anything_written_ = true;
}

void GifDisplay::settle() {
  const Band changed = changed_band_;
  changed_band_ = Band{};
  if (holding_ && differingRect(*current_, *held_, changed.top_px, changed.end_px).empty()) {
    return;
  }
  if (holding_) {
    writeHeld(last_change_cs_);
    held_band_ = changed;
  } else {
    held_band_.add(0, kFrameHeightPx);
  }
  std::memcpy(held_->data(), current_->data(), current_->size());
  held_cs_ = last_change_cs_;
  holding_ = true;
}

void GifDisplay::markChanged(int top_px, int end_px) {
  inner_.markChanged(top_px, end_px);
  if (!writer_ || ended_) return;
  top_px = std::clamp(top_px, 0, kFrameHeightPx);
  end_px = std::clamp(end_px, top_px, kFrameHeightPx);
  const std::uint64_t now = nowCs();
  if (now != last_change_cs_) {
    settle();
    last_change_cs_ = now;
  }
  changed_band_.add(top_px, end_px);
  std::memcpy(current_->data() + top_px * kFrameWidthPx, frame_->data() + top_px * kFrameWidthPx,
              static_cast<std::size_t>(end_px - top_px) * kFrameWidthPx);
}

void GifDisplay::close() {
  // The last frame lasts until the run's end (finish), so that the delays add up to the
  // run's time; nothing changes on the screen after this.
  if (writer_ && !ended_) settle();
  inner_.close();
}

std::vector<std::uint8_t> GifDisplay::finish(std::string& why) {
  if (!writer_) {
    why = "the screen never opened";
    return {};
  }
  if (!ended_) {
    settle();
    writeHeld(std::max(nowCs(), held_cs_));
    ended_ = true;
  }
  return writer_->finish(why);
}

}  // namespace graf::host

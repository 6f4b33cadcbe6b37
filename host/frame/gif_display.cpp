#include "host/frame/gif_display.h"

#include <algorithm>
#include <cstring>

namespace graf::host {

namespace {

constexpr std::int64_t kNanosPerCs = 10'000'000;

// Rows are compared a word at a time: most of a row is the same, and a frame's changes
// are sought in every band that was marked.
constexpr int kWord = sizeof(std::uint64_t);
static_assert(kFrameWidthPx % kWord == 0);

std::uint64_t word(const std::uint8_t* at) {
  std::uint64_t value;
  std::memcpy(&value, at, kWord);
  return value;
}

const std::uint8_t* row(const Frame& frame, int y) {
  return frame.data() + static_cast<std::size_t>(y) * kFrameWidthPx;
}

bool sameRows(const Frame& a, const Frame& b, int top_px, int end_px) {
  return end_px <= top_px ||
         std::memcmp(row(a, top_px), row(b, top_px),
                     static_cast<std::size_t>(end_px - top_px) * kFrameWidthPx) == 0;
}

// The smallest rectangle inside rows [top, end) where the two frames differ.
PixelRect differingRect(const Frame& a, const Frame& b, int top_px, int end_px) {
  int top = top_px, bottom = end_px - 1;
  while (top < end_px && sameRows(a, b, top, top + 1)) ++top;
  if (top == end_px) return {};
  while (sameRows(a, b, bottom, bottom + 1)) --bottom;
  // The columns: each row is searched only where it could widen what is found so far.
  int left = kFrameWidthPx, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* ra = row(a, y);
    const std::uint8_t* rb = row(b, y);
    int x = 0;
    while (x < left && word(ra + x) == word(rb + x)) x += kWord;
    for (const int end = std::min(left, x + kWord); x < end; ++x) {
      if (ra[x] != rb[x]) {
        left = x;
        break;
      }
    }
    x = kFrameWidthPx - kWord;
    while (x + kWord - 1 > right && word(ra + x) == word(rb + x)) x -= kWord;
    for (int end = std::max(right, x - 1), at = x + kWord - 1; at > end && at >= 0; --at) {
      if (ra[at] != rb[at]) {
        right = at;
        break;
      }
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

void copyRows(Frame& to, const Frame& from, int top_px, int end_px) {
  if (end_px <= top_px) return;
  std::memcpy(to.data() + top_px * kFrameWidthPx, from.data() + top_px * kFrameWidthPx,
              static_cast<std::size_t>(end_px - top_px) * kFrameWidthPx);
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
  // Both are copied whole before they are read, so they are left unfilled (written out,
  // as the browser's C++ library has no make_unique_for_overwrite).
  held_.reset(new Frame);
  shown_.reset(new Frame);
  last_change_cs_ = nowCs();
  return true;
}

void GifDisplay::writeHeld(std::uint64_t until_cs) {
  // The first frame is the whole screen; later ones only what changed.
  const PixelRect rect = anything_written_
                             ? differingRect(*held_, *shown_, held_band_.top_px, held_band_.end_px)
                             : PixelRect{0, 0, kFrameWidthPx, kFrameHeightPx};
  writer_->addFrame(*held_, rect, until_cs - held_cs_);
  // What is shown now differs from the held frame only inside the rectangle.
  copyRows(*shown_, *held_, rect.top_px, rect.top_px + rect.height_px);
  anything_written_ = true;
}

void GifDisplay::settle() {
  const Band changed = changed_band_;
  changed_band_ = Band{};
  if (holding_ && sameRows(*current_, *held_, changed.top_px, changed.end_px)) return;
  if (holding_) {
    writeHeld(last_change_cs_);
    held_band_ = changed;
    // The screen differs from the held frame only in the rows changed since it was held.
    copyRows(*held_, *current_, changed.top_px, changed.end_px);
  } else {
    held_band_.add(0, kFrameHeightPx);
    copyRows(*held_, *current_, 0, kFrameHeightPx);
  }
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
  copyRows(*current_, *frame_, top_px, end_px);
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

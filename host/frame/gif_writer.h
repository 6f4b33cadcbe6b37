#pragma once

// An animated GIF of the screen in memory: the 16-colour palette, and for each frame only
// the rectangle that changed, shown for its delay in GIF's 1/100 s steps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace graf::host {

// Whether this build writes GIF pictures (it needs giflib).
bool gifSupported();

struct PixelRect {
  int left_px = 0, top_px = 0, width_px = 0, height_px = 0;
  bool empty() const { return width_px <= 0 || height_px <= 0; }
};

class GifWriter {
 public:
  explicit GifWriter(const Palette& palette);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // The pixels of `frame` inside `rect` drawn over what was shown, for `delay_cs`.
  void addFrame(const Frame& frame, PixelRect rect, std::uint64_t delay_cs);
  // The whole file; empty when it could not be encoded (`why` tells).
  std::vector<std::uint8_t> finish(std::string& why);

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
};

}  // namespace graf::host

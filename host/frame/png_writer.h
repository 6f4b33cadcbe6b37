#pragma once

// Snapshots of the screen: the frame's colour numbers encoded through the palette.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/host.h"

namespace graf::host {

// Encodes pictures one after another with the same buffers and the same compressor, so
// that a run drawing thousands of them allocates nothing per picture.
class PngEncoder {
 public:
  PngEncoder();
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The bytes of a 640x480 indexed PNG whose colours are exactly the palette's, valid
  // until the next call; empty in a build without PNG support or when the compressor
  // could not be had.
  std::span<const std::uint8_t> encode(const Frame& frame, const Palette& palette);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One picture with an encoder of its own.
std::vector<std::uint8_t> encodePng(const Frame& frame, const Palette& palette);

}  // namespace graf::host

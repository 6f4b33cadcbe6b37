#pragma once

// GIF's LZW compression for a picture of at most 16 colours, as the data sub-blocks that
// follow an image descriptor (each led by its length, 1..255 bytes). A dictionary of
// direct slots (code x colour) instead of a hash table: the screen's frames are large and
// mostly runs, so this is where a GIF of a session spends its time.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/frame/gif_writer.h"
#include "host/host.h"

namespace graf::host {

// The minimum code size of a 16-colour picture.
constexpr int kGifCodeSize = 4;

class GifLzw {
 public:
  GifLzw();
  // The pixels of `frame` inside `rect`, row by row, compressed.
  std::vector<std::uint8_t> blocks(const Frame& frame, PixelRect rect);

 private:
  static constexpr int kColours = 1 << kGifCodeSize;
  static constexpr int kMostCodes = 4096;
  void clear();
  // The strings of one colour repeated are found by counting the run instead of walking
  // the dictionary pixel by pixel: a session's frames are mostly such runs.
  void resetRuns();

  // next_[code * 16 + colour]: the code of that string followed by that colour, 0 for none
  // (no string's code is 0: the single colours are never entered). Kept from frame to
  // frame, and only the slots used are cleared.
  std::unique_ptr<std::array<std::uint16_t, kMostCodes * kColours>> next_;
  std::vector<std::uint32_t> used_;
  // run_code_[colour * kMostCodes + n]: the code of that colour n times (n = 1: the colour
  // itself), for n up to run_length_[colour]; the longer ones are entered only after the
  // shorter.
  std::unique_ptr<std::array<std::uint16_t, kColours * kMostCodes>> run_code_;
  std::array<int, kColours> run_length_{};
  std::vector<std::uint8_t> pixels_;  // the rectangle's pixels, one row after another
};

}  // namespace graf::host

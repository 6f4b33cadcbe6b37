#include "host/frame/gif_lzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace graf::host {
namespace {

struct Bytes {
  const std::vector<std::uint8_t>& data;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* into, int length) {
  auto& in = *static_cast<Bytes*>(gif->UserData);
  const int n = static_cast<int>(std::min<std::size_t>(length, in.data.size() - in.at));
  std::memcpy(into, in.data.data() + in.at, n);
  in.at += n;
  return n;
}

// The frames as giflib's own decoder reads them back: each image's pixels.
std::vector<std::vector<std::uint8_t>> decode(const std::vector<std::uint8_t>& file) {
  Bytes in{file};
  int error = 0;
  GifFileType* gif = DGifOpen(&in, readBytes, &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  std::vector<std::vector<std::uint8_t>> images;
  if (gif == nullptr) return images;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const int size = image.ImageDesc.Width * image.ImageDesc.Height;
    images.emplace_back(image.RasterBits, image.RasterBits + size);
  }
  DGifCloseFile(gif, &error);
  return images;
}

// Frames of every kind the screen has: one colour (long runs), noise (a full dictionary
// many times over), stripes, a few colours at random, and runs of every length in many
// colours (runs that go on into the next row, and enough of them to fill the dictionary),
// in rectangles of many shapes.
TEST(GifLzw, EveryFrameDecodesToItsPixels) {
  std::mt19937 random(7);
  const PixelRect rects[] = {{0, 0, 640, 480},  {3, 5, 1, 1},     {0, 0, 640, 1},
                             {17, 9, 459, 443}, {639, 479, 1, 1}, {100, 200, 8, 16}};
  Palette palette{};
  GifWriter writer(palette);
  std::vector<std::vector<std::uint8_t>> wanted;
  for (int kind = 0; kind < 5; ++kind) {
    auto frame = std::make_unique<Frame>();
    std::size_t run_left = 0;
    std::uint8_t run_colour = 0;
    for (std::size_t i = 0; i < frame->size(); ++i) {
      if (run_left == 0) {
        run_left = random() % 2 == 0 ? 1 + random() % 4 : 1 + random() % 1500;
        run_colour = static_cast<std::uint8_t>(random() % 16);
      }
      --run_left;
      (*frame)[i] = kind == 0   ? 9
                    : kind == 1 ? random() % 16
                    : kind == 2 ? (i / 7) % 16
                    : kind == 3 ? (random() % 10 == 0 ? random() % 3 : 1)
                                : run_colour;
    }
    for (const PixelRect& r : rects) {
      writer.addFrame(*frame, r, 1);
      std::vector<std::uint8_t> pixels;
      for (int y = r.top_px; y < r.top_px + r.height_px; ++y) {
        const auto* row = &(*frame)[y * kFrameWidthPx + r.left_px];
        pixels.insert(pixels.end(), row, row + r.width_px);
      }
      wanted.push_back(std::move(pixels));
    }
  }
  std::string why;
  const std::vector<std::uint8_t> file = writer.finish(why);
  ASSERT_FALSE(file.empty()) << why;
  const auto images = decode(file);
  ASSERT_EQ(images.size(), wanted.size());
  for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i], wanted[i]) << "image " << i;
}

}  // namespace
}  // namespace graf::host

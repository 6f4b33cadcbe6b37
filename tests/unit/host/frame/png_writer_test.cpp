/*
 * Writes frames of palette indices with writePng and reads them back through libpng, so that the
 * file is judged by a separate decoder. writePng returns nothing on success and an error text on
 * failure.
 */
#include "host/frame/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace graf::host {
namespace {

// The process id keeps test runs going on at the same time from sharing a file.
std::filesystem::path tempPath(const char* name) {
  return std::filesystem::temp_directory_path() /
         (std::string(name) + "-" + std::to_string(::getpid()) + ".png");
}

// Reads a PNG back as RGB triples, or an empty vector.
std::vector<std::uint8_t> readRgb(const std::filesystem::path& path, png_uint_32& width,
                                  png_uint_32& height) {
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  // The sizes are set just on success; after a failure the caller's values stay as they were.
  width = image.width;
  height = image.height;
  return pixels;
}

Palette testPalette() {
  Palette p;
  // Gives all 16 entries different colours, so a mixed-up index shows; the largest product, 15 *
  // 17 = 255, still fits a byte.
  for (int i = 0; i < 16; ++i) {
    p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 17),
                                      static_cast<std::uint8_t>(255 - i),
                                      static_cast<std::uint8_t>(i * 3 + 1)};
  }
  return p;
}

TEST(WritePng, EveryPixelComesBackInItsExactPaletteColour) {
  auto frame = std::make_unique<Frame>();
  for (std::size_t i = 0; i < frame->size(); ++i) (*frame)[i] = static_cast<std::uint8_t>(i % 16);
  (*frame)[kFrameWidthPx * 479 + 639] = 9;
  const Palette palette = testPalette();
  const auto path = tempPath("graf-png-roundtrip");

  ASSERT_EQ(writePng(path, *frame, palette), std::nullopt);
  png_uint_32 width = 0, height = 0;
  const auto rgb = readRgb(path, width, height);
  // Removed before the assertions, since a failing ASSERT leaves the test at once and the file
  // would remain.
  std::filesystem::remove(path);

  // An unreadable file leaves the width 0 and stops here, before the loop indexes an empty vector.
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 480u);
  for (std::size_t i = 0; i < frame->size(); ++i) {
    const Rgb want = palette[(*frame)[i]];
    ASSERT_EQ(rgb[3 * i], want.r) << "pixel " << i;
    ASSERT_EQ(rgb[3 * i + 1], want.g) << "pixel " << i;
    ASSERT_EQ(rgb[3 * i + 2], want.b) << "pixel " << i;
  }
}

TEST(WritePng, UnwritablePathReportsFailure) {
  auto frame = std::make_unique<Frame>();
  // The parent directory does not exist, so the file cannot be created.
  const auto path = std::filesystem::temp_directory_path() / "graf-no-such-dir" / "x.png";
  EXPECT_EQ(writePng(path, *frame, testPalette()), "No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace graf::host

#include "host/frame/program_icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace graf::host {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(GRAF_SOURCE_DIR) / "docs";

// A PNG's pixels as RGBA bytes, or nothing when it cannot be read.
std::vector<std::uint8_t> readRgba(const fs::path& path, png_uint_32& width_px) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width_px = image.width;
  return image.width == image.height ? pixels : std::vector<std::uint8_t>{};
}

// The drawing as NAME-ACTUAL.png beside the picture it differs from, to be looked at (and
// moved over it when the change is meant).
void writeActual(const fs::path& path, int size_px, const std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = static_cast<png_uint_32>(size_px);
  image.format = PNG_FORMAT_RGBA;
  fs::path actual = path;
  actual.replace_filename(path.stem().string() + "-ACTUAL.png");
  png_image_write_to_file(&image, actual.c_str(), 0, rgba.data(), 0, nullptr);
}

TEST(ProgramIcon, TheInstalledPicturesAreTheDrawingAtEachSize) {
  for (const int size_px : {16, 32, 48, 64, 128}) {
    const fs::path path = kDocs / "icons" / ("graf-" + std::to_string(size_px) + ".png");
    const std::vector<std::uint8_t> drawn = programIconRgba(size_px);
    png_uint_32 width_px = 0;
    const std::vector<std::uint8_t> stored = readRgba(path, width_px);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(size_px * size_px * 4));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < drawn.size() && i < stored.size(); ++i)
      differing += drawn[i] != stored[i] ? 1 : 0;
    if (stored.size() != drawn.size() || differing != 0) {
      writeActual(path, size_px, drawn);
      ADD_FAILURE() << path << " is not the drawing (" << width_px << " px wide, " << differing
                    << " bytes differ): see graf-" << size_px << "-ACTUAL.png beside it";
    }
  }
}

TEST(ProgramIcon, TheScalablePictureIsTheSameRectangles) {
  std::ifstream in(kDocs / "graf.svg", std::ios::binary);
  const std::string stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(stored, programIconSvg());
}

// At a size the grid divides, every pixel lies wholly inside one rectangle: its colour
// alone, nothing blended. Between sizes, edges blend in proportion.
TEST(ProgramIcon, EdgesOnWholePixelsAreSharpAndOthersBlendByTheirShare) {
  const std::vector<std::uint8_t> at64 = programIconRgba(64);
  const auto pixel = [&at64](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
    return std::vector<int>{at64[i], at64[i + 1], at64[i + 2], at64[i + 3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(pixel(9, 32), (std::vector<int>{0, 170, 0, 255}));
  EXPECT_EQ(pixel(8, 32), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(pixel(36, 53), (std::vector<int>{0, 170, 170, 255}));
  EXPECT_EQ(pixel(57, 56), (std::vector<int>{170, 170, 170, 255}));
  // At 16 px a pixel is 4 grid units: the green bar's left edge (x = 9) covers three
  // quarters of pixel 2, 127.5 of 170, which goes to the even 128.
  const std::vector<std::uint8_t> at16 = programIconRgba(16);
  const std::size_t i = (static_cast<std::size_t>(10) * 16 + 2) * 4;
  EXPECT_EQ(at16[i + 1], 128);
  EXPECT_TRUE(programIconRgba(0).empty());
}

}  // namespace
}  // namespace graf::host

#include "host/frame/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <array>

namespace graf::host {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Sixteen colours fit four bits a pixel: half the bytes to compress. Screens are long
// runs of one colour, which run-length matching finds at a fraction of the default cost,
// so that a chart is written in well under a millisecond. The picture is made in memory (a
// chart is a few kilobytes) and written in one piece, so that a failing disk is one system
// call's error rather than one inside libpng.
bool encodeIndexedPng(std::vector<std::uint8_t>& bytes, const Frame& frame,
                      const Palette& palette) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, appendBytes, flushNothing);
  png_set_IHDR(png, info, kFrameWidthPx, kFrameHeightPx, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 16> colours{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  }
  png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  std::array<png_byte, kFrameWidthPx / 2> row{};
  for (int y = 0; y < kFrameHeightPx; ++y) {
    const std::uint8_t* pixels = frame.data() + static_cast<std::size_t>(y) * kFrameWidthPx;
    // A colour number above 15 would index past the palette; mask it like the hardware.
    for (std::size_t x = 0; x < row.size(); ++x) {
      row[x] = static_cast<png_byte>(((pixels[2 * x] & 0x0F) << 4) | (pixels[2 * x + 1] & 0x0F));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Frame& frame, const Palette& palette) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(16 * 1024);
  if (!encodeIndexedPng(bytes, frame, palette)) bytes.clear();
  return bytes;
}

}  // namespace graf::host

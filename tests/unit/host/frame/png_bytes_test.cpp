// The encoder's bytes read back as a PNG reader reads them: every chunk's CRC, the zlib
// stream inflated and its Adler-32 checked, each row's filter undone. The same in every
// build that writes pictures, Windows's too; png_writer_test.cpp reads them with libpng.

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string>

#include "host/frame/png_writer.h"

namespace graf::host {
namespace {

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

struct Decoded {
  std::string header, palette;
  std::vector<std::uint8_t> colours;  // one a pixel, the filters undone
  std::string failure;                // what a reader would refuse, or empty
};

Decoded decode(std::span<const std::uint8_t> bytes) {
  const std::string png(bytes.begin(), bytes.end());
  Decoded out;
  if (png.substr(0, 8) != std::string("\x89PNG\r\n\x1A\n", 8)) out.failure = "no signature";
  std::string zlib;
  std::string last;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = bigEndian(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    const auto* typed = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    if (crc32(0, typed, 4 + length) != bigEndian(png, at + 8 + length)) out.failure = type + " CRC";
    if (type == "IHDR") out.header = data;
    if (type == "PLTE") out.palette = data;
    if (type == "IDAT") zlib += data;
    last = type;
    at += 12 + length;
  }
  if (last != "IEND") out.failure = "no IEND at the end";
  constexpr std::size_t kRow = 321;
  std::vector<std::uint8_t> raw(480 * kRow + 1);
  uLongf size = static_cast<uLongf>(raw.size());
  // uncompress checks the stream's Adler-32.
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(zlib.data()),
                 static_cast<uLong>(zlib.size())) != Z_OK ||
      size != 480 * kRow) {
    out.failure = "the image data does not inflate to 480 rows";
    return out;
  }
  std::vector<std::uint8_t> above(kRow - 1, 0);
  for (std::size_t y = 0; y < 480; ++y) {
    const std::uint8_t* row = raw.data() + y * kRow;
    if (row[0] != 0 && row[0] != 2) out.failure = "a filter other than none or up";
    for (std::size_t x = 0; x < kRow - 1; ++x) {
      const auto byte = static_cast<std::uint8_t>(row[1 + x] + (row[0] == 2 ? above[x] : 0));
      above[x] = byte;
      out.colours.push_back(byte >> 4);
      out.colours.push_back(byte & 0x0F);
    }
  }
  return out;
}

Palette testPalette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 17),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 3 + 1)};
  return palette;
}

// Frames of every kind the encoder takes apart: rows that all differ, bands of equal rows
// as a chart has them (from the first row on), one colour throughout, numbers above 15.
std::vector<std::unique_ptr<Frame>> frames() {
  std::vector<std::unique_ptr<Frame>> all;
  auto noise = std::make_unique<Frame>();
  std::mt19937 random(7);
  for (auto& pixel : *noise) pixel = static_cast<std::uint8_t>(random() % 16);
  all.push_back(std::move(noise));
  auto bands = std::make_unique<Frame>();
  for (std::size_t y = 0; y < kFrameHeightPx; ++y) {
    for (std::size_t x = 0; x < kFrameWidthPx; ++x) {
      (*bands)[y * kFrameWidthPx + x] =
          static_cast<std::uint8_t>(y < 16                          ? (x / 8) % 16
                                    : y < 300 && x > 100 && x < 200 ? 2
                                                                    : 0);
    }
  }
  all.push_back(std::move(bands));
  auto plain = std::make_unique<Frame>();
  plain->fill(9);
  all.push_back(std::move(plain));
  auto high = std::make_unique<Frame>();
  for (std::size_t i = 0; i < high->size(); ++i) (*high)[i] = static_cast<std::uint8_t>(i % 256);
  all.push_back(std::move(high));
  return all;
}

TEST(PngBytes, EveryPixelReadsBackThroughThePaletteFromOneEncoderUsedAgain) {
  const Palette palette = testPalette();
  PngEncoder encoder;
  int n = 0;
  for (const auto& frame : frames()) {
    const Decoded decoded = decode(encoder.encode(*frame, palette));
    ASSERT_EQ(decoded.failure, "") << "frame " << n;
    EXPECT_EQ(decoded.header, std::string("\0\0\x02\x80\0\0\x01\xE0\x04\x03\0\0\0", 13));
    ASSERT_EQ(decoded.palette.size(), 48u);
    EXPECT_EQ(static_cast<std::uint8_t>(decoded.palette[3 * 15]), 255);
    ASSERT_EQ(decoded.colours.size(), frame->size());
    for (std::size_t i = 0; i < frame->size(); ++i) {
      // A number above 15 would index past the palette: masked, as the hardware does.
      ASSERT_EQ(decoded.colours[i], (*frame)[i] & 0x0F) << "frame " << n << ", pixel " << i;
    }
    ++n;
  }
}

TEST(PngBytes, AChartIsSmallAndTheSameBytesEveryTime) {
  const auto all = frames();
  const std::vector<std::uint8_t> once = encodePng(*all[1], testPalette());
  PngEncoder encoder;
  encoder.encode(*all[0], testPalette());
  const std::span<const std::uint8_t> again = encoder.encode(*all[1], testPalette());
  EXPECT_EQ(std::vector<std::uint8_t>(again.begin(), again.end()), once);
  EXPECT_LT(once.size(), 2048u);
}

}  // namespace
}  // namespace graf::host

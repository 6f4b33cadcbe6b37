/*
 * Encodes a 640 by 480 frame of random colours as a PNG and takes the bytes apart again with a
 * small reader of its own. The reader walks the chunks, joins the IDAT data, unpacks the stored
 * blocks and recomputes both kinds of checksum, so the encoder is not checked against its own
 * code. The test then compares header, palette and every pixel with what went in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "host/frame/png_writer.h"

namespace graf::host {
namespace {

// PNG numbers put the high byte first: 00 00 02 80 gives 640. The cast keeps bytes above 0x7F from
// being sign-extended into the higher bits.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The bit-by-bit form of the CRC that PNG uses: low bit first, starting from all ones and inverted
// at the end.
std::uint32_t crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : data) {
    crc ^= static_cast<std::uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

struct Decoded {
  std::string header, palette, pixels;  // pixels: the inflated rows, filter bytes included
  bool crcs_hold = true;
};

// Reads back a PNG whose image data is in stored deflate blocks, checking every chunk's
// CRC and the stream's Adler-32, as a reader would.
Decoded decodeStored(const std::string& png) {
  Decoded out;
  std::string zlib;
  // Starts after the 8-byte signature; a chunk adds 12 bytes to its data, 4 each for length, type
  // and CRC.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = bigEndian(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field.
    if (crc32(png.substr(at + 4, 4 + length)) != bigEndian(png, at + 8 + length))
      out.crcs_hold = false;
    if (type == "IHDR") out.header = data;
    if (type == "PLTE") out.palette = data;
    if (type == "IDAT") zlib += data;
    at += 12 + length;
  }
  // Skips the two-byte zlib header.
  std::size_t at = 2;
  for (bool final = false; !final;) {
    final = (zlib[at] & 1) != 0;
    // A stored block opens with a flag byte, whose lowest bit marks the last block, then the size
    // low byte first and the size's complement. Bytes 41 01 mean 321, and the data starts 5 bytes
    // in.
    const std::size_t size =
        static_cast<std::uint8_t>(zlib[at + 1]) |
        (static_cast<std::size_t>(static_cast<std::uint8_t>(zlib[at + 2])) << 8);
    out.pixels += zlib.substr(at + 5, size);
    at += 5 + size;
  }
  std::uint32_t a = 1, b = 0;
  for (const char ch : out.pixels) {
    a = (a + static_cast<std::uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  // The Adler-32 sum follows the last block directly, high byte first, which is where the loop
  // left the position.
  if (((b << 16) | a) != bigEndian(zlib, at)) out.crcs_hold = false;
  return out;
}

TEST(StoredPng, WritesEveryPixelThroughThePaletteAsSixteenColours) {
  Palette palette{};
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 17),
                                            static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 3 + 1)};
  auto frame = std::make_unique<Frame>();
  // A fixed seed gives the same picture on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (auto& pixel : *frame) pixel = static_cast<std::uint8_t>(random() % 16);
  (*frame)[1] = 0x1F;  // above 15: masked, as the hardware does

  const std::vector<std::uint8_t> bytes = encodePng(*frame, palette);
  const std::string png(bytes.begin(), bytes.end());

  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  const Decoded decoded = decodeStored(png);
  EXPECT_TRUE(decoded.crcs_hold);
  // Width 0x0280 is 640 and height 0x01E0 is 480, with 4 bits per pixel and colour type 3, a
  // palette. The length 13 is given because the zeros would otherwise end the string.
  EXPECT_EQ(decoded.header, std::string("\0\0\x02\x80\0\0\x01\xE0\x04\x03\0\0\0", 13));
  ASSERT_EQ(decoded.palette.size(), 48u);
  EXPECT_EQ(static_cast<std::uint8_t>(decoded.palette[3 * 15]), 255);
  // A row is one filter byte and 320 bytes of two pixels each.
  ASSERT_EQ(decoded.pixels.size(), 480u * 321);
  for (int y = 0; y < kFrameHeightPx; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * 321;
    ASSERT_EQ(decoded.pixels[row], 0) << "row " << y << " is not unfiltered";
    for (int x = 0; x < kFrameWidthPx; ++x) {
      const auto byte = static_cast<std::uint8_t>(decoded.pixels[row + 1 + x / 2]);
      // The left pixel of a pair is in the high half: x = 5 reads the low half of the row's third
      // pixel byte.
      const int colour = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
      ASSERT_EQ(colour, (*frame)[static_cast<std::size_t>(y) * kFrameWidthPx + x] & 0x0F)
          << "pixel " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace graf::host

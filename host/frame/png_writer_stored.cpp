#include <algorithm>
#include <array>
#include <vector>

#include "host/frame/png_writer.h"

// A PNG written without libpng, for builds that have none: the image data goes into
// stored (uncompressed) deflate blocks, which every PNG reader takes. A screen is about
// 150 KB this way instead of a few KB; the pixels are the same.

namespace graf::host {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kStoredBlockMax = 65535;

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t adler32(const Bytes& data) {
  constexpr std::uint32_t kBase = 65521;
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : data) {
    a = (a + byte) % kBase;
    b = (b + a) % kBase;
  }
  return (b << 16) | a;
}

void putBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, crc32(out.data() + type_at, out.size() - type_at));
}

// The zlib stream of `raw` in stored blocks.
Bytes storedZlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t size = std::min(kStoredBlockMax, raw.size() - at);
    const bool final = at + size == raw.size();
    out.push_back(final ? 1 : 0);
    const auto length = static_cast<std::uint16_t>(size);
    const auto inverse = static_cast<std::uint16_t>(~length);
    for (const std::uint16_t v : {length, inverse}) {
      out.push_back(static_cast<std::uint8_t>(v & 0xFF));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  putBigEndian(out, adler32(raw));
  return out;
}

// The same 4-bit indexed picture as the libpng writer: sixteen colours, no filter.
Bytes indexedPng(const Frame& frame, const Palette& palette) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  putBigEndian(header, kFrameWidthPx);
  putBigEndian(header, kFrameHeightPx);
  header.insert(header.end(),
                {4, 3, 0, 0, 0});  // bit depth, palette, deflate, filter, no interlace
  putChunk(png, "IHDR", header);
  Bytes colours;
  for (const Rgb& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
  putChunk(png, "PLTE", colours);
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(kFrameHeightPx) * (1 + kFrameWidthPx / 2));
  for (int y = 0; y < kFrameHeightPx; ++y) {
    const std::uint8_t* pixels = frame.data() + static_cast<std::size_t>(y) * kFrameWidthPx;
    raw.push_back(0);  // no filter
    // A colour number above 15 would index past the palette; mask it like the hardware.
    for (int x = 0; x < kFrameWidthPx; x += 2)
      raw.push_back(static_cast<std::uint8_t>(((pixels[x] & 0x0F) << 4) | (pixels[x + 1] & 0x0F)));
  }
  putChunk(png, "IDAT", storedZlib(raw));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Frame& frame, const Palette& palette) {
  return indexedPng(frame, palette);
}

}  // namespace graf::host

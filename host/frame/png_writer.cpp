#include "host/frame/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace graf::host {

namespace {

constexpr std::size_t kRowBytes = 1 + kFrameWidthPx / 2;  // the filter byte, 4 bits a pixel
constexpr std::size_t kRawBytes = kRowBytes * kFrameHeightPx;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterUp = 2;

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// Ends the chunk whose length field starts at `start`: its length and its CRC.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t start) {
  const auto length = static_cast<std::uint32_t>(out.size() - start - 8);
  for (int i = 0; i < 4; ++i) out[start + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  const uLong crc = crc32(0L, out.data() + start + 4, static_cast<uInt>(length + 4));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::size_t openChunk(std::vector<std::uint8_t>& out, const char (&type)[5]) {
  const std::size_t start = out.size();
  out.insert(out.end(), 4, 0);
  out.insert(out.end(), type, type + 4);
  return start;
}

}  // namespace

// Sixteen colours fit four bits a pixel: half the bytes to compress. A chart is long
// runs of one colour across and whole bands of equal rows down, so each row is stored as
// its difference from the one above (PNG's "up" filter) and run-length matching finds
// both: as fast as any setting zlib or libdeflate has on these pictures, and the
// smallest of the fast ones (docs/host-decisions.md has the figures).
struct PngEncoder::State {
  z_stream stream{};
  bool ready = false;
  std::vector<std::uint8_t> raw = std::vector<std::uint8_t>(kRawBytes);
  std::vector<std::uint8_t> png;
  uLong adler = 1;

  State() {
    // A raw deflate stream: the zlib header and its Adler-32 are written here, since the
    // checksum of a row equal to the one above is a sum, not a pass over its bytes.
    ready = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK;
    if (ready) png.reserve(64 + deflateBound(&stream, kRawBytes));
  }
  ~State() {
    if (ready) deflateEnd(&stream);
  }

  // The rows as PNG has them, each the difference from the one above, with their Adler-32.
  void filterRows(const Frame& frame) {
    constexpr uLong kAdlerBase = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::size_t y = 0; y < kFrameHeightPx; ++y) {
      const std::uint8_t* pixels = frame.data() + y * kFrameWidthPx;
      std::uint8_t* row = raw.data() + y * kRowBytes;
      row[0] = kFilterUp;
      if (y > 0 && std::memcmp(pixels, pixels - kFrameWidthPx, kFrameWidthPx) == 0) {
        // Most rows of a chart repeat the one above: all zeros after the filter byte.
        std::memset(row + 1, 0, kRowBytes - 1);
        a = (a + kFilterUp) % kAdlerBase;
        b = static_cast<std::uint32_t>((b + kRowBytes * a) % kAdlerBase);
        continue;
      }
      const std::uint8_t* above = pixels - kFrameWidthPx;
      for (std::size_t x = 0; x < kRowBytes - 1; ++x) {
        // A colour number above 15 would index past the palette; mask it like the hardware.
        const auto packed =
            static_cast<std::uint8_t>(((pixels[2 * x] & 0x0F) << 4) | (pixels[2 * x + 1] & 0x0F));
        const auto packed_above = y == 0 ? std::uint8_t{0}
                                         : static_cast<std::uint8_t>(((above[2 * x] & 0x0F) << 4) |
                                                                     (above[2 * x + 1] & 0x0F));
        row[1 + x] = static_cast<std::uint8_t>(packed - packed_above);
      }
      const uLong sums = adler32((static_cast<uLong>(b) << 16) | a, row, kRowBytes);
      a = sums & 0xFFFF;
      b = (sums >> 16) & 0xFFFF;
    }
    adler = (static_cast<uLong>(b) << 16) | a;
  }

  bool compressInto(std::vector<std::uint8_t>& out) {
    if (deflateReset(&stream) != Z_OK) return false;
    // The zlib header of a 32 KB window at the fastest level.
    out.insert(out.end(), {0x78, 0x01});
    const std::size_t start = out.size();
    out.resize(start + deflateBound(&stream, kRawBytes));
    stream.next_in = raw.data();
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data() + start;
    stream.avail_out = static_cast<uInt>(out.size() - start);
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(start + stream.total_out);
    putBigEndian(out, static_cast<std::uint32_t>(adler));
    return done;
  }

  bool encode(const Frame& frame, const Palette& palette) {
    png.assign(kSignature.begin(), kSignature.end());
    std::size_t chunk = openChunk(png, "IHDR");
    putBigEndian(png, kFrameWidthPx);
    putBigEndian(png, kFrameHeightPx);
    png.insert(png.end(), {4, 3, 0, 0, 0});  // 4 bits, a palette, deflate, filters, no interlace
    closeChunk(png, chunk);
    chunk = openChunk(png, "PLTE");
    for (const Rgb& colour : palette) png.insert(png.end(), {colour.r, colour.g, colour.b});
    closeChunk(png, chunk);
    filterRows(frame);
    chunk = openChunk(png, "IDAT");
    if (!compressInto(png)) return false;
    closeChunk(png, chunk);
    closeChunk(png, openChunk(png, "IEND"));
    return true;
  }
};

PngEncoder::PngEncoder() : state_(std::make_unique<State>()) {}

PngEncoder::~PngEncoder() = default;

std::span<const std::uint8_t> PngEncoder::encode(const Frame& frame, const Palette& palette) {
  if (!state_->ready || !state_->encode(frame, palette)) return {};
  return state_->png;
}

std::vector<std::uint8_t> encodePng(const Frame& frame, const Palette& palette) {
  PngEncoder encoder;
  const std::span<const std::uint8_t> bytes = encoder.encode(frame, palette);
  return {bytes.begin(), bytes.end()};
}

}  // namespace graf::host

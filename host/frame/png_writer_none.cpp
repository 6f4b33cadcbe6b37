#include "host/frame/png_writer.h"

namespace graf::host {

// A build without zlib (-DGRAF_PNG=OFF) has no snapshots; asking for one fails as a file
// that cannot be written does.
struct PngEncoder::State {};

PngEncoder::PngEncoder() = default;

PngEncoder::~PngEncoder() = default;

std::span<const std::uint8_t> PngEncoder::encode(const Frame&, const Palette&) {
  return {};
}

std::vector<std::uint8_t> encodePng(const Frame&, const Palette&) {
  return {};
}

}  // namespace graf::host

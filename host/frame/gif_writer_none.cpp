#include "host/frame/gif_writer.h"

namespace graf::host {

// Built without giflib (Windows and the page: Debian packages it for native builds only).
bool gifSupported() {
  return false;
}

struct GifWriter::Encoder {};

GifWriter::GifWriter(const Palette&) : encoder_(std::make_unique<Encoder>()) {}
GifWriter::~GifWriter() = default;
void GifWriter::addFrame(const Frame&, PixelRect, std::uint64_t) {}

std::vector<std::uint8_t> GifWriter::finish(std::string& why) {
  why = "this build writes no GIF pictures";
  return {};
}

}  // namespace graf::host

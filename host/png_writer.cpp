#include "host/png_writer.h"

#include <png.h>

#include <cstring>

namespace graf::host {

bool writePng(const std::string& path, const Frame& frame, const Palette& palette) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kFrameWidthPx;
  image.height = kFrameHeightPx;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());

  std::array<png_byte, 3 * 16> colormap{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colormap[3 * i] = palette[i].r;
    colormap[3 * i + 1] = palette[i].g;
    colormap[3 * i + 2] = palette[i].b;
  }
  // A colour number above 15 would index past the colour map; mask it like the hardware.
  Frame indices;
  for (std::size_t i = 0; i < frame.size(); ++i) indices[i] = frame[i] & 0x0F;

  // The simplified writer removes the file itself when writing fails part way.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, indices.data(), kFrameWidthPx,
                                         colormap.data());
  png_image_free(&image);
  return ok != 0;
}

}  // namespace graf::host

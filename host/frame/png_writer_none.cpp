#include "host/frame/png_writer.h"

namespace graf::host {

// A build without libpng (-DGRAF_PNG=OFF) has no snapshots; asking for one fails as a
// file that cannot be written does.
std::vector<std::uint8_t> encodePng(const Frame&, const Palette&) {
  return {};
}

}  // namespace graf::host

#include "host/frame/png_writer.h"

namespace graf::host {

// A build without libpng (-DGRAF_PNG=OFF) has no snapshots; asking for one fails as a
// file that cannot be written does.
bool writePng(const std::string&, const Frame&, const Palette&) {
  return false;
}

}  // namespace graf::host

#include "host/png_writer.h"

namespace graf::host {

// Built without libpng: no picture file, reported as a write that failed.
bool writePng(const std::string&, const Frame&, const Palette&) {
  return false;
}

}  // namespace graf::host

#include "host/web/web_streams.h"

#include <cstdio>

namespace graf::host {

void WebStreams::writeOutput(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void WebStreams::writeError(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

}  // namespace graf::host

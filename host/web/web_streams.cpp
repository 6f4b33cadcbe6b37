#include "host/web/web_streams.h"

#include <string>

#include "host/text/unicode_to_cp437.h"
#include "host/web/web_bridge.h"

namespace graf::host {

// The page shows both streams in its message line as text: a browser's console is where
// a user never looks, and its errors would read as the page's own faults.
void WebStreams::writeOutput(std::string_view bytes) {
  const std::string text = cp437ToUtf8(bytes);
  graf_web_post_text("stdout", text.data(), text.size());
}

void WebStreams::writeError(std::string_view bytes) {
  const std::string text = cp437ToUtf8(bytes);
  graf_web_post_text("stderr", text.data(), text.size());
}

}  // namespace graf::host

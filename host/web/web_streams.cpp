#include "host/web/web_streams.h"

#include <string>

#include "host/text/unicode_to_cp437.h"
#include "host/web/web_bridge.h"

namespace graf::host {

namespace {

// Code page 437 text as the page shows it: line ends as line ends, other control codes
// (a bell, a carriage return before the line feed) left out, the rest as its glyphs.
std::string pageText(std::string_view bytes) {
  std::string text;
  std::size_t run = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 32) continue;
    text += cp437ToUtf8(bytes.substr(run, i - run));
    if (i < bytes.size() && bytes[i] == '\n') text += '\n';
    run = i + 1;
  }
  return text;
}

}  // namespace

// The page shows both streams in its message line as text: a browser's console is where
// a user never looks, and its errors would read as the page's own faults.
void WebStreams::writeOutput(std::string_view bytes) {
  const std::string text = pageText(bytes);
  graf_web_post_text("stdout", text.data(), text.size());
}

void WebStreams::writeError(std::string_view bytes) {
  const std::string text = pageText(bytes);
  graf_web_post_text("stderr", text.data(), text.size());
}

}  // namespace graf::host

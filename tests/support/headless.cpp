#include "support/headless.h"

#include <map>

#include "host/text/font.h"
#include "host/text/text_grid.h"

namespace graf::testing {

HeadlessConsole::HeadlessConsole(std::optional<std::string> redirected_input, host::HostFiles* disk)
    : headless({.files = disk ? disk : &files,
                .capture_streams = true,
                .captured_input = std::move(redirected_input),
                .keep_tone_history = true}),
      clock(headless.clock()),
      display(headless.display()),
      keys(headless.keys()),
      tone(headless.tone()),
      streams(*headless.captured()),
      host(headless.host()),
      console(std::make_unique<console::Console>(host)) {}

namespace {

const std::map<host::GlyphRows, char>& glyphIndex() {
  static const std::map<host::GlyphRows, char> index = [] {
    std::map<host::GlyphRows, char> m;
    // Printable ASCII first, so that a shape shared with a control code reads as ASCII.
    for (int c = 32; c < 127; ++c) m.emplace(host::kFontCp437[c], static_cast<char>(c));
    for (int c = 0; c < 256; ++c) m.emplace(host::kFontCp437[c], static_cast<char>(c));
    return m;
  }();
  return index;
}

}  // namespace

// Unlike the screen's own read-back, a cell that is no glyph shows as '?', so that a
// test sees a bar where it expected text.
std::string rowText(const console::Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= host::kTextColumns; ++column) {
    const auto it = glyphIndex().find(host::litPixels(screen.frame(), row, column));
    text += it == glyphIndex().end() ? '?' : it->second;
  }
  return text;
}

std::string rowTrimmed(const console::Screen& screen, int row) {
  std::string text = rowText(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int cellColour(const console::Screen& screen, int row, int column) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int v = pixel(screen, (column - 1) * 8 + x, (row - 1) * 16 + y);
      if (v != 0) return v;
    }
  }
  return 0;
}

int pixel(const console::Screen& screen, int x, int y) {
  return screen.frame()[static_cast<std::size_t>(y * 640 + x)];
}

}  // namespace graf::testing

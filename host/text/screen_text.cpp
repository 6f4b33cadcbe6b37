#include "host/text/screen_text.h"

#include <map>

#include "host/text/font.h"
#include "host/text/text_grid.h"

namespace graf::host {

namespace {

const std::map<GlyphRows, char>& glyphCodes() {
  static const std::map<GlyphRows, char> codes = [] {
    std::map<GlyphRows, char> m;
    // Printable ASCII first, so that a shape shared with another code reads as ASCII.
    for (int c = 32; c < 127; ++c) m.emplace(kFontCp437[c], static_cast<char>(c));
    for (int c = 1; c < 256; ++c) m.emplace(kFontCp437[c], static_cast<char>(c));
    return m;
  }();
  return codes;
}

}  // namespace

std::string screenRowText(const Frame& frame, int row) {
  std::string text;
  text.reserve(kTextColumns);
  for (int column = 1; column <= kTextColumns; ++column) {
    const auto it = glyphCodes().find(litPixels(frame, row, column));
    text += it == glyphCodes().end() ? ' ' : it->second;
  }
  return text;
}

}  // namespace graf::host

#include "host/text/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace graf::host {
namespace {

// What a shell's printf makes of the text shown: the bytes it stands for.
std::string unescaped(const std::string& shown) {
  std::string bytes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      bytes += shown[i];
    } else if (shown[i + 1] == '\\') {
      bytes += '\\';
      ++i;
    } else {
      bytes += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
      i += 3;
    }
  }
  return bytes;
}

TEST(PrintableText, ControlsAndBytesThatAreNotTextAreShownAsEscapes) {
  const struct {
    std::string bytes, shown;
  } cases[] = {
      {"demo.grf", "demo.grf"},
      {"graf \xC5\xBEluty.grf", "graf \xC5\xBEluty.grf"},  // UTF-8 letters stay
      {"\xE2\x94\x80\xF0\x9F\x93\x8A", "\xE2\x94\x80\xF0\x9F\x93\x8A"},
      {"a\x1B[2Jb", "a\\x1B[2Jb"},
      {"line\nend\ttab\r", "line\\x0Aend\\x09tab\\x0D"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7F", "del\\x7F"},
      {"back\\slash", "back\\\\slash"},
      // The C1 controls, U+0080..U+009F, act on a terminal as their one-byte forms.
      {"\xC2\x80", "\\xC2\\x80"},
      {"c1\xC2\x9B"
       "2J",
       "c1\\xC2\\x9B2J"},
      {"\xC2\x9F", "\\xC2\\x9F"},
      {"\xC2\xA0", "\xC2\xA0"},  // U+00A0, the first character past them, is text
      {"\xC2\x7F", "\\xC2\\x7F"},
      // Leads at the edges of their ranges: U+E000..U+FFFD begin with EF.
      {"\xEF\xBF\xBD \xEE\x80\x80 \xDF\xBF \xF4\x8F\xBF\xBF",
       "\xEF\xBF\xBD \xEE\x80\x80 \xDF\xBF \xF4\x8F\xBF\xBF"},
      // A continuation must be 80..BF: a lead or an ASCII byte in its place is not one.
      {"\xC3\xC3\xA9", "\\xC3\xC3\xA9"},
      {"\xE2\xC2\x9B", "\\xE2\\xC2\\x9B"},
      {"\xE2\x94\xE2\x94\x80", "\\xE2\\x94\xE2\x94\x80"},
      {"\xF0\x9F\x93\xFF", "\\xF0\\x9F\\x93\\xFF"},
      // Overlong forms of every length, C1 controls and ASCII among them.
      {"\xE0\x82\x9B", "\\xE0\\x82\\x9B"},
      {"\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},
      {"\xF0\x80\x81\x9B", "\\xF0\\x80\\x81\\x9B"},
      {"\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF"},
      // Bytes that are not UTF-8: one-byte forms of C1, lone continuations, overlong
      // forms, surrogates, past U+10FFFF, cut short.
      {"raw\x9B"
       "2J",
       "raw\\x9B2J"},
      {"\x80\xBF", "\\x80\\xBF"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
      {"cut\xE2\x94", "cut\\xE2\\x94"},
      {"\xFF", "\\xFF"},
  };
  for (const auto& c : cases) {
    const std::string shown = printableText(c.bytes);
    EXPECT_EQ(shown, c.shown) << c.shown;
    EXPECT_EQ(unescaped(shown), c.bytes) << c.shown << ": printf does not give the bytes back";
  }
}

TEST(PrintableText, NoByteBelowSpaceOrInTheControlRangesSurvivesAnyInput) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0x80; b < 0xC0; ++b) {
      const std::string shown =
          printableText(std::string{static_cast<char>(a), static_cast<char>(b)});
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        ASSERT_FALSE(c < 0x20 || c == 0x7F) << a << " " << b;
        // A C1 control reaches a terminal as C2 80..9F or as a lone byte 80..9F.
        if (c == 0xC2 && i + 1 < shown.size()) {
          const auto next = static_cast<unsigned char>(shown[i + 1]);
          ASSERT_FALSE(next >= 0x80 && next <= 0x9F) << a << " " << b;
        }
      }
    }
  }
}

}  // namespace
}  // namespace graf::host

#include "host/text/unicode_to_cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace graf::host {
namespace {

TEST(UnicodeToCp437, CharactersWithAFormGetTheirCode) {
  const struct {
    char32_t ch;
    std::optional<std::uint8_t> want;
  } cases[] = {
      {U' ', 32},       {U'~', 126},      {U'\u00C7', 128}, {U'\u00E9', 130},
      {U'\u00A0', 255}, {U'\u2591', 176}, {U'\u256C', 206}, {U'\u03C0', 227},
      {U'\u00B2', 253}, {U'\u25A0', 254}, {U'\u0000', {}},  {U'\u001F', {}},
      {U'\u007F', {}},  {U'\u010D', {}},  {U'\u20AC', {}},  {U'\U0001F600', {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicodeToCp437(c.ch), c.want) << static_cast<std::uint32_t>(c.ch);
  }
}

TEST(UnicodeToCp437, TextBecomesCodePage437) {
  const struct {
    const char* utf8;
    std::string want;
  } cases[] = {
      {"a", "a"},
      {"Praha, Brno", "Praha, Brno"},
      {"\xC3\xA1", "\xA0"},              // á
      {"\xC3\xA9", "\x82"},              // é
      {"\xC3\xBC\xC3\x87", "\x81\x80"},  // ü Ç
      {"\xC2\xA0", "\xFF"},              // no-break space
      {"\xE2\x96\x88", "\xDB"},          // full block
      {"\xCE\xB1", "\xE0"},              // alpha
      {"\xC4\x8D", ""},                  // č has no form
      {"\xE2\x82\xAC", ""},              // euro sign
      {"\xF0\x9F\x98\x80", ""},          // emoji
      {"\x7F\x01", ""},                  // control characters come as keys, never as text
      {"\xC3", ""},                      // cut-off sequence
      {"\xC3x", "x"},                    // bad continuation: the next byte still counts
      {"\xC0\xAF", ""},                  // overlong slash
      {"\xED\xA0\x80", ""},              // surrogate
      {"\xF4\x90\x80\x80", ""},          // beyond U+10FFFF
      {"\xFF", ""},                      // no lead byte
      {"x\xC3\xA1y", "x\xA0y"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.want) << c.utf8;
}

}  // namespace
}  // namespace graf::host

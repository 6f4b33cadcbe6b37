/*
 * Converts text between Unicode and code page 437 in both directions and checks whether text is
 * valid UTF-8. One table serves both ways: unicodeToCp437 searches it for a character, cp437ToUtf8
 * indexes it by code. decodeUtf8 drives both utf8ToCp437, which drops what fails, and isUtf8,
 * which stops at the first failure. The two directions are not exact inverses: codes 0 to 31 and
 * 127 become glyphs that, apart from the blank of code 0, do not convert back to their codes.
 */
#include "host/keyboard/unicode_to_cp437.h"

#include <array>

namespace graf::host {
namespace {

// The characters of codes 128..255.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128..135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136..143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144..151
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152..159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160..167
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168..175
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176..183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184..191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192..199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200..207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208..215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216..223
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224..231
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232..239
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240..247
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248..255
};

// Decodes one UTF-8 sequence at `pos`, advancing past it; nothing for a malformed one
// (which is then skipped a byte at a time).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
  // The caller must ensure that `pos` is inside the text. This byte is consumed even on failure,
  // which keeps the callers' loops moving.
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t ch = 0;
  // The smallest character that needs this length; anything below it is an overlong form.
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, min = 0x10000;
  } else {
    // A continuation byte with no lead, or a byte from 0xF8 up.
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(s[pos]);
    // The offending byte is not consumed, so it starts the next sequence: C3 41 fails once and
    // then yields 'A'.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    ch = (ch << 6) | (next & 0x3F);
    ++pos;
  }
  // Overlong forms and surrogates are not characters.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  return ch;
}

}  // namespace

std::optional<std::uint8_t> unicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<std::uint8_t>(ch);
  // The position gives the code: 0xE9 is at index 2, so it becomes 130.
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == ch) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string codes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (auto ch = decodeUtf8(utf8, pos)) {
      if (auto code = unicodeToCp437(*ch)) codes.push_back(static_cast<char>(*code));
    }
  }
  return codes;
}

namespace {

// Writes at most three bytes, so `ch` must be below 0x10000; the char16_t tables keep to that.
// 0x2302 becomes E2 8C 82.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

std::string cp437ToUtf8(std::string_view codes) {
  // What the glyphs of codes 0..31 show.
  static constexpr std::array<char16_t, 32> kControlGlyphs = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0..7
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8..15
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16..23
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24..31
  };
  std::string utf8;
  // Only a lower bound, since a code can take up to three bytes.
  utf8.reserve(codes.size());
  for (const char c : codes) {
    // Where char is signed, codes from 128 up would be negative and miss the range tests below.
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 128) {
      appendUtf8(utf8, kUpperHalf[code - 128]);
    } else if (code < 32) {
      appendUtf8(utf8, kControlGlyphs[code]);
    } else if (code == 127) {
      appendUtf8(utf8, 0x2302);
    } else {
      utf8 += static_cast<char>(code);
    }
  }
  return utf8;
}

// Empty text and plain ASCII count as UTF-8.
bool isUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!decodeUtf8(text, pos)) return false;
  }
  return true;
}

}  // namespace graf::host

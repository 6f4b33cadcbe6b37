/*
 * Converts both ways between UTF-8 and code page 437. Each function that reads UTF-8 loops over
 * decodeUtf8, which consumes at least one byte per call, so the loops end on malformed input too.
 * The typed variants add a fallback to the base letter.
 */
#include "host/text/unicode_to_cp437.h"

#include "host/text/base_letters.h"
#include "host/text/cp437_unicode.h"

namespace graf::host {
namespace {

// Decodes one UTF-8 sequence at `pos`, advancing past it; nothing for a malformed one
// (which is then skipped a byte at a time).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
  // The caller must pass `pos` below the size; this read is not checked.
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t ch = 0;
  // The smallest code point that needs this many bytes: C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, ch = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, ch = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, ch = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // C4 8D gives 4, then 4 << 6 | 0x0D = 0x10D (č). A byte that is no continuation is not consumed,
  // so in C3 41 only C3 is lost and the next call reads A.
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(s[pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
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
  // The search starts at 128, so the pictures of the control codes, such as U+263A, are not turned
  // back into codes below 32.
  for (int code = 128; code < 256; ++code) {
    if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == ch) {
      return static_cast<std::uint8_t>(code);
    }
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

std::optional<std::uint8_t> typedCp437(char32_t ch) {
  // The character's own code comes first: é stays 130 and does not become e.
  if (const auto code = unicodeToCp437(ch)) return code;
  if (const auto base = baseLetterOf(ch)) return static_cast<std::uint8_t>(*base);
  return std::nullopt;
}

std::string utf8ToTypedCp437(std::string_view utf8) {
  std::string codes;
  for (const char32_t ch : utf8CodePoints(utf8)) {
    if (const auto code = typedCp437(ch)) codes.push_back(static_cast<char>(*code));
  }
  return codes;
}

std::u32string utf8CodePoints(std::string_view utf8) {
  std::u32string characters;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (const auto ch = decodeUtf8(utf8, pos)) characters.push_back(*ch);
  }
  return characters;
}

std::string cp437ToUtf8(std::string_view codes) {
  std::string utf8;
  utf8.reserve(codes.size());
  for (const char c : codes) {
    const auto code = static_cast<std::uint8_t>(c);
    appendUtf8(utf8, cp437ToUnicode(code));
  }
  return utf8;
}

bool isUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A decoded U+0000 is still a held value, so a zero byte passes; empty text is well-formed.
    if (!decodeUtf8(text, pos)) return false;
  }
  return true;
}

}  // namespace graf::host

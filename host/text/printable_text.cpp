#include "host/text/printable_text.h"

#include <cstdint>

namespace graf::host {

namespace {

// The length of the printable UTF-8 character at `text[i]`, or 0 when the bytes there
// are not one: overlong forms, surrogates and code points past U+10FFFF are not text, and
// the C1 controls U+0080..U+009F act on a terminal as their one-byte forms do.
std::size_t printableCharacterAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (code < 0xA0) return 0;
  return length;
}

}  // namespace

std::string printableText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\\') {
      shown += "\\\\";
      ++i;
    } else if (const std::size_t n = printableCharacterAt(bytes, i); n != 0) {
      shown.append(bytes.substr(i, n));
      i += n;
    } else {
      const auto byte = static_cast<std::uint8_t>(bytes[i++]);
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    }
  }
  return shown;
}

}  // namespace graf::host

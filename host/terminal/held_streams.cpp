/*
 * Turns bytes bound for the terminal into text that cannot drive it, and queues them while the
 * stream is held. Writes meant for output and error meet in one private write, which either stores
 * the raw bytes or converts and forwards them at once. Releasing replays the queue through that
 * same path, so conversion happens once, at printing.
 */
#include "host/terminal/held_streams.h"

namespace graf::host {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendHex(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of a well-formed UTF-8 sequence at `i` that is not a C1 control; 0 if none.
std::size_t printableUtf8(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  if ((lead & 0xE0) == 0xC0) n = 2;
  if ((lead & 0xF0) == 0xE0) n = 3;
  if ((lead & 0xF8) == 0xF0) n = 4;
  if (n == 0 || i + n > s.size()) return 0;
  // The shift drops the length bits: for n = 3, 0x7F >> 3 is 0x0F, the four payload bits.
  char32_t ch = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    ch = ch << 6 | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms fail here: C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach.
  if (ch < kMin[n] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  if (ch < 0xA0) return 0;  // C1 controls
  return n;
}

}  // namespace

std::string visibleText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += '\n';
      i += 2;
    } else if (c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      out += '^';
      // Flipping bit 6 gives caret notation: 0x1B becomes ^[ and 0x7F becomes ^?.
      out += static_cast<char>(c ^ 0x40);
      ++i;
    } else if (const std::size_t n = printableUtf8(text, i); n != 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Only one byte is consumed, so valid text right after a bad byte still comes through.
      appendHex(out, c);
      ++i;
    }
  }
  return out;
}

void HeldStreams::write(bool error, std::string_view bytes) {
  if (holding_) {
    // Joining neighbouring writes to one stream keeps the order between the streams.
    if (held_.empty() || held_.back().first != error) held_.emplace_back(error, "");
    held_.back().second.append(bytes);
    return;
  }
  const std::string text = visibleText(bytes);
  error ? inner_.writeError(text) : inner_.writeOutput(text);
}

void HeldStreams::release() {
  // Cleared first, or write() would queue the text again instead of printing it.
  holding_ = false;
  auto held = std::move(held_);
  held_.clear();
  for (const auto& [error, text] : held) write(error, text);
}

}  // namespace graf::host

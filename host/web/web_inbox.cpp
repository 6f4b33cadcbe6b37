/*
 * Cuts the buffered bytes of the inbox into messages: a type byte, a two-byte length, then the
 * payload. InboxReader::next walks pending_ with at_ and hands each whole payload to decode, which
 * returns a key, file, text or deletion.
 */
#include "host/web/web_inbox.h"

namespace graf::host {

namespace {

constexpr std::uint8_t kKeyMessage = 1;
constexpr std::uint8_t kFileMessage = 2;
constexpr std::uint8_t kTextMessage = 3;
constexpr std::uint8_t kDeleteMessage = 4;
constexpr std::size_t kHeaderBytes = 3;

// A length byte and that many bytes, from the front of `payload`.
std::optional<std::string_view> takeCounted(std::string_view& payload) {
  if (payload.empty()) return std::nullopt;
  const auto n = static_cast<std::uint8_t>(payload[0]);
  // A count of 3 needs 4 bytes in all; with fewer, `payload` is left untouched.
  if (payload.size() < 1u + n) return std::nullopt;
  const std::string_view field = payload.substr(1, n);
  payload.remove_prefix(1u + n);
  return field;
}

std::optional<InboxMessage> decode(std::uint8_t type, std::string_view payload) {
  if (type == kKeyMessage) {
    if (payload.empty()) return std::nullopt;
    const auto flags = static_cast<std::uint8_t>(payload[0]);
    payload.remove_prefix(1);
    const auto code = takeCounted(payload);
    if (!code) return std::nullopt;
    // Whatever follows the counted code is the key, which may be empty.
    InboxKey key{.code = std::string(*code), .key = std::string(payload)};
    // Flags of 5 mean shift and alt.
    key.mods = {.shift = (flags & 1) != 0,
                .ctrl = (flags & 2) != 0,
                .alt = (flags & 4) != 0,
                .num_lock = (flags & 8) != 0};
    key.repeat = (flags & 16) != 0;
    return key;
  }
  if (type == kFileMessage) {
    const auto name = takeCounted(payload);
    if (!name || name->empty()) return std::nullopt;
    return InboxFile{.name = std::string(*name), .bytes = std::string(payload)};
  }
  if (type == kTextMessage) {
    if (payload.empty()) return std::nullopt;
    const bool paste = (static_cast<std::uint8_t>(payload[0]) & 1) != 0;
    return InboxText{.utf8 = std::string(payload.substr(1)), .paste = paste};
  }
  if (type == kDeleteMessage && !payload.empty()) return InboxDelete{.name = std::string(payload)};
  return std::nullopt;
}

}  // namespace

std::optional<InboxMessage> InboxReader::next() {
  for (;;) {
    if (pending_.size() - at_ < kHeaderBytes) break;
    const auto type = static_cast<std::uint8_t>(pending_[at_]);
    // Low byte first: 0x2C, 0x01 give 300. A payload thus holds at most 65535 bytes.
    const std::size_t length =
        static_cast<std::uint8_t>(pending_[at_ + 1]) |
        static_cast<std::size_t>(static_cast<std::uint8_t>(pending_[at_ + 2])) << 8;
    // A message cut short stays in pending_ until its remaining bytes are there.
    if (pending_.size() - at_ < kHeaderBytes + length) break;
    const std::string_view payload(pending_.data() + at_ + kHeaderBytes, length);
    // Moving on before decoding means a message that decode refuses is skipped, not met again. The
    // payload view points into pending_, so decode copies what it keeps.
    at_ += kHeaderBytes + length;
    if (auto message = decode(type, payload)) return message;
  }
  // The messages taken are dropped together once none is left whole.
  pending_.erase(0, at_);
  at_ = 0;
  return std::nullopt;
}

}  // namespace graf::host

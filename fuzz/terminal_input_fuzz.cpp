// The terminal's input decoder on arbitrary bytes: whatever arrives, split anywhere into
// two reads, decodes to the same keys as in one read, and no text it hands on is a
// control character.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace {

using graf::host::KeyDecoder;
using graf::host::TerminalInput;

bool same(const TerminalInput& a, const TerminalInput& b) {
  return a.kind == b.kind && a.key == b.key && a.mods.shift == b.mods.shift &&
         a.mods.ctrl == b.mods.ctrl && a.mods.alt == b.mods.alt && a.text == b.text &&
         a.reply.params == b.reply.params && a.reply.final == b.reply.final &&
         a.reply.body == b.reply.body;
}

std::vector<TerminalInput> decode(std::string_view first, std::string_view second) {
  KeyDecoder decoder;
  std::vector<TerminalInput> all = decoder.feed(first);
  for (auto& in : decoder.feed(second)) all.push_back(std::move(in));
  for (auto& in : decoder.timeout()) all.push_back(std::move(in));
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
  const auto whole = decode(bytes, {});
  const auto parts = decode(bytes.substr(0, split), bytes.substr(split));
  if (whole.size() != parts.size()) std::abort();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (!same(whole[i], parts[i])) std::abort();
    const char32_t ch = whole[i].text;
    if (whole[i].kind == TerminalInput::Kind::kText && (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))) {
      std::abort();
    }
  }
  return 0;
}

/*
 * Checks the reader that cuts a byte stream into typed inbox messages. Bytes go in through add in
 * pieces of any size, and next hands out complete messages until none is left. The helpers build
 * the wire format by hand, so they also serve as a description of it.
 */
#include "host/web/web_inbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace graf::host {
namespace {

// A message is a type byte, the payload length in two bytes with the low one first, then the
// payload. "notes.txt" as type 4 starts with 4, 9, 0. The length field holds at most 65535.
std::string message(std::uint8_t type, const std::string& payload) {
  std::string m{static_cast<char>(type), static_cast<char>(payload.size() & 0xFF),
                static_cast<char>(payload.size() >> 8)};
  return m + payload;
}

// Only the code carries a length; the key text is whatever remains of the payload. "KeyA" with "A"
// makes 2 + 4 + 1 = 7 bytes.
std::string keyMessage(std::uint8_t flags, const std::string& code, const std::string& key) {
  return message(
      1, std::string{static_cast<char>(flags), static_cast<char>(code.size())} + code + key);
}

std::vector<InboxMessage> drain(InboxReader& reader) {
  std::vector<InboxMessage> out;
  while (auto m = reader.next()) out.push_back(*m);
  return out;
}

TEST(WebInbox, MessagesComeWholeWhateverThePiecesTheBytesArriveIn) {
  const std::string bytes = keyMessage(1 | 16, "KeyA", "A") + keyMessage(2 | 4 | 8, "Enter", "") +
                            message(2, std::string{"\x09graf1.grf", 10} + "\x20\x33\r\n") +
                            message(3,
                                    "\x01"
                                    "a\nb") +
                            message(3, std::string{"\0", 1} + "á") + message(4, "notes.txt");
  // Pieces of one byte split even the length field, while the last size delivers all six messages
  // at once.
  for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, bytes.size()}) {
    InboxReader reader;
    std::vector<InboxMessage> got;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      reader.add(std::string_view(bytes).substr(at, piece));
      for (auto& m : drain(reader)) got.push_back(m);
    }
    ASSERT_EQ(got.size(), 6u) << "pieces of " << piece;
    const auto& a = std::get<InboxKey>(got[0]);
    EXPECT_EQ(a.code, "KeyA");
    EXPECT_EQ(a.key, "A");
    EXPECT_TRUE(a.mods.shift && a.repeat && !a.mods.ctrl && !a.mods.alt && !a.mods.num_lock);
    const auto& enter = std::get<InboxKey>(got[1]);
    EXPECT_EQ(enter.code, "Enter");
    EXPECT_TRUE(enter.mods.ctrl && enter.mods.alt && enter.mods.num_lock && !enter.repeat);
    const auto& file = std::get<InboxFile>(got[2]);
    EXPECT_EQ(file.name, "graf1.grf");
    EXPECT_EQ(file.bytes, " 3\r\n");
    const auto& paste = std::get<InboxText>(got[3]);
    EXPECT_TRUE(paste.paste);
    EXPECT_EQ(paste.utf8, "a\nb");
    const auto& typed = std::get<InboxText>(got[4]);
    EXPECT_FALSE(typed.paste);
    EXPECT_EQ(typed.utf8, "á");
    EXPECT_EQ(std::get<InboxDelete>(got[5]).name, "notes.txt");
  }
}

TEST(WebInbox, MalformedMessagesAreSkipped) {
  InboxReader reader;
  // In order: an unknown type, an empty key message, a code length of 9 with three bytes behind
  // it, a file with a zero name length, a text without its leading byte and a delete without a
  // name. The valid key at the end shows that the reader steps over each by its length and stays
  // in step.
  reader.add(message(9, "what") + message(1, "") + message(1, std::string{"\0\x09Key", 5}) +
             message(2, std::string{"\0", 1}) + message(3, "") + message(4, "") +
             keyMessage(0, "KeyB", "b"));
  const auto got = drain(reader);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::get<InboxKey>(got[0]).code, "KeyB");
}

}  // namespace
}  // namespace graf::host

/*
 * Checks that program text meant for the terminal is kept back until release() and that its
 * control characters come out as visible marks, with CapturedStreams as the inner end.
 */
#include "host/terminal/held_streams.h"

#include <gtest/gtest.h>

#include "host/headless/captured_streams.h"

namespace graf::host {
namespace {

TEST(HeldStreams, ControlCharactersAreMadeVisible) {
  // Newline and tab pass as they are and \r\n shrinks to \n; 0x1B turns into ^[. The C1 control
  // U+009B is escaped byte by byte even when it is valid UTF-8.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain text\n", "plain text\n"},
      {"report\r\n", "report\n"},
      {"tab\tstays", "tab\tstays"},
      {"\x1b]0;title\a", "^[]0;title^G"},
      {"\x1b[2J", "^[[2J"},
      {"del\x7f", "del^?"},
      {"C1 \xc2\x9b"
       "2J",
       "C1 \\xC2\\x9B2J"},
      {"8-bit CSI \x9b", "8-bit CSI \\x9B"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x95\x94", "\xc3\xa9t\xc3\xa9 \xe2\x95\x94"},
      {"cut \xe2\x95", "cut \\xE2\\x95"},
  };
  for (const auto& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.text;
}

TEST(HeldStreams, WhatComesWhileHeldIsPrintedOnReleaseInItsOrder) {
  CapturedStreams inner;
  HeldStreams held(inner);
  held.hold();
  held.writeError("first\r\n");
  held.writeOutput("second");
  held.writeError("\x1b[31mthird");
  EXPECT_EQ(inner.error(), "");
  EXPECT_EQ(inner.output(), "");
  held.release();
  EXPECT_EQ(inner.error(), "first\n^[[31mthird");
  EXPECT_EQ(inner.output(), "second");
  // After release() a write goes straight through, behind what was held.
  held.writeError("after\n");
  EXPECT_EQ(inner.error(), "first\n^[[31mthirdafter\n");
}

}  // namespace
}  // namespace graf::host

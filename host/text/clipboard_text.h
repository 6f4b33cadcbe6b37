#pragma once

// What the clipboard exchanges with the screen: pasted text becomes typed keys, and the
// screen's rows become text for other programs.

#include <string>
#include <string_view>

#include "host/host.h"

namespace graf::host {

// No answer line holds more.
constexpr std::size_t kMaxPastedKeys = 255;

// The keys a paste types: the text's first line converted to code page 437 as typed text
// is (characters without a code are dropped), at most kMaxPastedKeys of them.
std::string pastedKeys(std::string_view utf8);

// The 30 rows as UTF-8 lines, each without its trailing blanks and ended by a line feed.
std::string copiedText(const Display::TextRows& rows);

}  // namespace graf::host

#pragma once

// The key log's text: a header naming the format's version and the graf that wrote it,
// then one event a line,
//
//   EMPTY-LOOKS CHECKS TICK MS EVENT
//
// where EVENT is `char C` (a printable ASCII character), `code N` (an ordinary code 0..255),
// `scan N` (an extended key), `break`, `pause [N]`, `echo [N]`, `picture [N]` (Print Screen),
// `quit`, `signal N`, `end-of-input`, `stop` (the program stopped the sound as it ended) or `end`;
// a flag seen while the program waited for the sound ends with `in-sound-wait`. Lines that begin
// with `#` and blank lines are comments.

#include <optional>
#include <string>
#include <string_view>

#include "host/session/key_log.h"

namespace graf::host {

// A line is at most this long; a longer one is refused without being held in memory.
constexpr std::size_t kKeyLogLineLimit = 256;

std::string formatKeyLogHeader(const KeyLogHeader& header);
std::string formatKeyLogEvent(const KeyLogEvent& event);

// What a line of the log is: a comment, a header line, an event, or a reason it is none.
struct KeyLogLine {
  enum class Type { kComment, kHeader, kEvent, kBad } type = Type::kComment;
  KeyLogEvent event;
  std::string why;  // kBad
};

// Reads one header line into `header` (the first line must be the version's), or one
// event; `first` tells whether it is the log's first line.
KeyLogLine parseKeyLogLine(std::string_view line, bool first, KeyLogHeader& header);

// The event's own words (`char a`, `pause 2`), for messages.
std::string describeKeyLogEvent(const KeyLogEvent& event);

}  // namespace graf::host

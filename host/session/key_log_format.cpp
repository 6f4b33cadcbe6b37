/*
 * Writes a key log as text and reads it back a line at a time. An event goes out as four counts
 * followed by the words of describeKeyLogEvent. Coming back, parseKeyLogLine sorts a line by its
 * first character into comment, header or event, and hands the last two to parseHeaderLine and
 * parseEventWords. Nothing is kept between calls: the caller owns the header being filled and says
 * which line is the first. A line that cannot be read comes back as kBad with its reason.
 */
#include "host/session/key_log_format.h"

#include <charconv>
#include <vector>

namespace graf::host {

namespace {

constexpr std::string_view kMagic = "graf key log ";

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The words are views into `line`, valid only while the caller's text lives. None of them is
// empty, so looking at a word's first character is always allowed.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename Number>
bool numberOf(std::string_view word, Number& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word: "12x" stops before the end and fails, as do an empty word
  // and a value too large for Number.
  return ec == std::errc{} && end == word.data() + word.size();
}

std::string quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

KeyLogLine bad(std::string why) {
  KeyLogLine line;
  line.type = KeyLogLine::Type::kBad;
  line.why = std::move(why);
  return line;
}

// The event's words after the four counts; empty when they are one.
std::string parseEventWords(const std::vector<std::string_view>& w, KeyLogEvent& e) {
  // w[4] exists because parseKeyLogLine has already refused lines of fewer than five words.
  const std::string_view name = w[4];
  std::size_t used = 5;
  // Reads the word after the name as a number in low..high and returns the reason when it is not
  // one. `used` moves on only on success.
  const auto valueOf = [&](int low, int high, int& value) -> std::string {
    if (w.size() <= 5) return quoted(name) + " needs a number";
    if (!numberOf(w[5], value) || value < low || value > high) {
      return quoted(name) + " takes " + std::to_string(low) + ".." + std::to_string(high) +
             ", not " + quoted(w[5]);
    }
    used = 6;
    return {};
  };
  int value = 0;
  std::string why;
  if (name == "char") {
    e.kind = KeyLogKind::kKey;
    // A space cannot be a word of its own, so key 32 is written as "code 32"; 33..126 is the same
    // range that describeKeyLogEvent writes as "char".
    if (w.size() <= 5 || w[5].size() != 1 || w[5][0] < 33 || w[5][0] > 126) {
      return "\"char\" takes one printable character";
    }
    e.code = static_cast<std::uint8_t>(w[5][0]);
    used = 6;
  } else if (name == "code" || name == "scan") {
    e.kind = KeyLogKind::kKey;
    why = valueOf(0, 255, value);
    (name == "code" ? e.code : e.scan) = static_cast<std::uint8_t>(value);
  } else if (name == "break") {
    e.kind = KeyLogKind::kBreak;
  } else if (name == "pause" || name == "echo" || name == "picture") {
    e.kind = name == "pause"  ? KeyLogKind::kPause
             : name == "echo" ? KeyLogKind::kEcho
                              : KeyLogKind::kPicture;
    // The count may be left out and then stays 1. In "pause 3 in-sound-wait" the 3 is read here
    // and the suffix below; in "pause in-sound-wait" w[5] is already the suffix.
    if (w.size() > 5 && w[5] != "in-sound-wait") why = valueOf(1, 1000, e.count);
  } else if (name == "quit") {
    e.kind = KeyLogKind::kQuit;
  } else if (name == "signal") {
    e.kind = KeyLogKind::kSignal;
    why = valueOf(1, 64, e.count);
  } else if (name == "end-of-input") {
    e.kind = KeyLogKind::kInputEnd;
  } else if (name == "stop") {
    e.kind = KeyLogKind::kStop;
  } else if (name == "end") {
    e.kind = KeyLogKind::kEnd;
  } else {
    return "unknown event " + quoted(name);
  }
  if (!why.empty()) return why;
  // On a key, "stop" or "end" the suffix is not consumed, so the next check reports it as
  // unexpected.
  if (used < w.size() && w[used] == "in-sound-wait" && isFlagEvent(e.kind)) {
    e.in_sound_wait = true;
    ++used;
  }
  if (used < w.size()) return "unexpected " + quoted(w[used]) + " after " + quoted(name);
  return {};
}

KeyLogLine parseHeaderLine(const std::vector<std::string_view>& w, KeyLogHeader& header) {
  // Takes exactly two words; `second` is written only when w[1] is one of the two choices.
  const auto choice = [&](std::string_view a, std::string_view b, bool& second) {
    if (w.size() != 2 || (w[1] != a && w[1] != b)) return false;
    second = w[1] == b;
    return true;
  };
  KeyLogLine line;
  line.type = KeyLogLine::Type::kHeader;
  if (w[0] == "made" && w.size() >= 3 && w[1] == "by") {
    header.made_by.clear();
    for (std::size_t i = 2; i < w.size(); ++i) {
      header.made_by += (i > 2 ? " " : "") + std::string(w[i]);
    }
    return line;
  }
  if (w[0] == "input") {
    if (choice("console", "redirected", header.input_redirected)) return line;
    return bad("\"input\" is console or redirected");
  }
  if (w[0] == "output") {
    if (choice("console", "redirected", header.output_redirected)) return line;
    return bad("\"output\" is console or redirected");
  }
  if (w[0] == "clock") {
    if (choice("real", "virtual", header.virtual_clock)) return line;
    return bad("\"clock\" is real or virtual");
  }
  return bad("unknown header line " + quoted(w[0]));
}

}  // namespace

std::string formatKeyLogHeader(const KeyLogHeader& header) {
  std::string text = std::string(kMagic) + std::to_string(header.version) + "\n";
  text += "made by " + header.made_by + "\n";
  text += std::string("input ") + (header.input_redirected ? "redirected" : "console") + "\n";
  text += std::string("output ") + (header.output_redirected ? "redirected" : "console") + "\n";
  text += std::string("clock ") + (header.virtual_clock ? "virtual" : "real") + "\n";
  text += "# empty-looks checks tick ms event\n";
  return text;
}

std::string describeKeyLogEvent(const KeyLogEvent& e) {
  const auto counted = [&](const char* name) {
    // A count of 1 is dropped, matching the default the parser leaves: 1 gives "pause", 2 gives
    // "pause 2".
    return e.count == 1 ? std::string(name) : std::string(name) + " " + std::to_string(e.count);
  };
  switch (e.kind) {
    case KeyLogKind::kKey:
      if (e.code >= 33 && e.code <= 126) return std::string("char ") + char(e.code);
      // `scan` is used only when the code is 0: code 13 gives "code 13", code 0 with scan 72 gives
      // "scan 72", and both 0 give "code 0".
      if (e.code != 0 || e.scan == 0) return "code " + std::to_string(e.code);
      return "scan " + std::to_string(e.scan);
    case KeyLogKind::kBreak:
      return "break";
    case KeyLogKind::kPause:
      return counted("pause");
    case KeyLogKind::kEcho:
      return counted("echo");
    case KeyLogKind::kPicture:
      return counted("picture");
    case KeyLogKind::kQuit:
      return "quit";
    case KeyLogKind::kSignal:
      return "signal " + std::to_string(e.count);
    case KeyLogKind::kInputEnd:
      return "end-of-input";
    case KeyLogKind::kStop:
      return "stop";
    case KeyLogKind::kEnd:
      break;
  }
  return "end";
}

std::string formatKeyLogEvent(const KeyLogEvent& e) {
  // The order of the four numbers is the one parseKeyLogLine reads by position, so the two must
  // change together.
  std::string text = std::to_string(e.empty_looks) + " " + std::to_string(e.checks) + " " +
                     std::to_string(e.tick) + " " + std::to_string(e.real_ms) + " " +
                     describeKeyLogEvent(e);
  if (e.in_sound_wait) text += " in-sound-wait";
  return text + "\n";
}

KeyLogLine parseKeyLogLine(std::string_view text, bool first, KeyLogHeader& header) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (first) {
    // Signed and wide, so that a version such as -1 or 99 still parses and is named in the message
    // instead of being reported as absent.
    std::int64_t version = 0;
    if (text.substr(0, kMagic.size()) != kMagic) return bad("this is not a graf key log");
    if (!numberOf(text.substr(kMagic.size()), version))
      return bad("no version after \"graf key log\"");
    if (version != kKeyLogVersion) {
      return bad("key log version " + std::to_string(version) + " is not one this graf reads (" +
                 std::to_string(kKeyLogVersion) + ")");
    }
    header.version = kKeyLogVersion;
    KeyLogLine line;
    line.type = KeyLogLine::Type::kHeader;
    return line;
  }
  const std::vector<std::string_view> w = wordsOf(text);
  // A default KeyLogLine is of type kComment. The empty check must come first, since w[0] is read
  // next.
  if (w.empty() || w[0][0] == '#') return {};
  if (w[0][0] < '0' || w[0][0] > '9') return parseHeaderLine(w, header);
  if (w.size() < 5) return bad("the line ends before its event (it needs 4 numbers and an event)");
  KeyLogLine line;
  line.type = KeyLogLine::Type::kEvent;
  KeyLogEvent& e = line.event;
  const char* names[] = {"empty looks", "checks", "tick", "milliseconds"};
  // Pointers into line.event, in the same order as `names`, so that a message names the field that
  // failed.
  std::uint64_t* fields[] = {&e.empty_looks, &e.checks, &e.tick, &e.real_ms};
  for (int i = 0; i < 4; ++i) {
    if (!numberOf(w[i], *fields[i]))
      return bad(std::string(names[i]) + " " + quoted(w[i]) + " is not a whole number");
  }
  // Each count is held to the limit by itself, so a line can add at most 2,000,000 to the total
  // that the log's reader keeps.
  if (e.empty_looks > kKeyLogMostChecksALine || e.checks > kKeyLogMostChecksALine) {
    return bad("the line counts more than " + std::to_string(kKeyLogMostChecksALine) +
               " key checks");
  }
  // The limits themselves still pass: tick 50,337,281 is accepted and 50,337,282 is refused.
  if (e.tick > kKeyLogMostTicks || e.real_ms > kKeyLogMostMs) {
    return bad("the line's time is past a day's run");
  }
  if (std::string why = parseEventWords(w, e); !why.empty()) return bad(std::move(why));
  return line;
}

}  // namespace graf::host

/*
 * Checks the text form of a key log both ways: events and a header are written, parsed and
 * compared, and bad lines must give their exact message. parseKeyLogLine returns an event in its
 * result but puts header values into the KeyLogHeader passed to it, so one such object has to go
 * through all the lines of a header. Its flag for the first line is what makes it expect the
 * version there.
 */
#include "host/session/key_log_format.h"

#include <gtest/gtest.h>

namespace graf::host {
namespace {

TEST(KeyLogFormat, EveryEventReadsBackAsItWasWritten) {
  // The keys cover a printable letter, control codes, a space, which also separates the fields of
  // a line, and a code above 127. Code 0 alone and code 0 with scan 72 are different keys and must
  // stay apart. The last event holds the largest tick and time allowed, which must still be read.
  const KeyLogEvent events[] = {
      {.empty_looks = 3,
       .checks = 12,
       .tick = 431,
       .real_ms = 721,
       .kind = KeyLogKind::kKey,
       .code = 'x'},
      {.kind = KeyLogKind::kKey, .code = 13},
      {.kind = KeyLogKind::kKey, .code = 32},
      {.kind = KeyLogKind::kKey, .code = 0},  // a NUL byte of standard input
      {.kind = KeyLogKind::kKey, .code = 0, .scan = 72},
      {.kind = KeyLogKind::kKey, .code = 200},
      {.kind = KeyLogKind::kBreak},
      {.kind = KeyLogKind::kPause, .count = 2, .in_sound_wait = true},
      {.kind = KeyLogKind::kEcho},
      {.kind = KeyLogKind::kPicture, .count = 3},
      {.kind = KeyLogKind::kQuit},
      {.kind = KeyLogKind::kSignal, .count = 15},
      {.kind = KeyLogKind::kInputEnd},
      {.kind = KeyLogKind::kStop},
      {.tick = kKeyLogMostTicks, .real_ms = kKeyLogMostMs, .kind = KeyLogKind::kEnd},
  };
  for (const KeyLogEvent& event : events) {
    const std::string text = formatKeyLogEvent(event);
    KeyLogHeader header;
    const KeyLogLine line = parseKeyLogLine(text, false, header);
    ASSERT_EQ(line.type, KeyLogLine::Type::kEvent) << text << line.why;
    // The whole event is compared, so a field that the writer or the parser drops shows up
    // wherever it is not at its default.
    EXPECT_EQ(line.event, event) << text;
  }
}

TEST(KeyLogFormat, TheHeaderReadsBack) {
  // The two redirections differ, so a mix-up of input and output would show.
  const KeyLogHeader written{.made_by = "graf 0.1.0",
                             .input_redirected = true,
                             .output_redirected = false,
                             .virtual_clock = true};
  const std::string text = formatKeyLogHeader(written);
  KeyLogHeader read;
  bool first = true;
  // Every header line has to end in a newline, the last one too: start moves to one past it, and
  // the loop ends when that is the end of the text.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const KeyLogLine line = parseKeyLogLine(text.substr(start, end - start), first, read);
    EXPECT_NE(line.type, KeyLogLine::Type::kBad) << line.why;
    first = false;
    start = end + 1;
  }
  EXPECT_EQ(read.made_by, written.made_by);
  EXPECT_EQ(read.input_redirected, written.input_redirected);
  EXPECT_EQ(read.output_redirected, written.output_redirected);
  EXPECT_EQ(read.virtual_clock, written.virtual_clock);
}

TEST(KeyLogFormat, ALineThatIsNoEventSaysWhy) {
  // An event line holds the empty looks, the checks, the tick and the real milliseconds, then the
  // event and what it takes. The cases over a limit go just past it: 86400001 is one more than the
  // 24 * 60 * 60 * 1000 milliseconds of a day. The flag matters to the outcome: "GIF89a" is
  // refused as no key log because it stands first.
  const struct {
    std::string line;
    bool first;
    std::string why;
  } cases[] = {
      {"graf key log 2", true, "key log version 2 is not one this graf reads (1)"},
      {"graf key log one", true, "no version after \"graf key log\""},
      {"GIF89a", true, "this is not a graf key log"},
      {"0 1 12", false, "the line ends before its event (it needs 4 numbers and an event)"},
      {"0 1 12 5 frob", false, "unknown event \"frob\""},
      {"0 1 -3 5 break", false, "tick \"-3\" is not a whole number"},
      {"0 x 3 5 break", false, "checks \"x\" is not a whole number"},
      {"0 1 3 5 char", false, "\"char\" takes one printable character"},
      {"0 1 3 5 char ab", false, "\"char\" takes one printable character"},
      {"0 1 3 5 code 256", false, "\"code\" takes 0..255, not \"256\""},
      {"0 1 3 5 scan", false, "\"scan\" needs a number"},
      {"0 1 3 5 signal 0", false, "\"signal\" takes 1..64, not \"0\""},
      {"1000001 0 3 5 char a", false, "the line counts more than 1000000 key checks"},
      {"0 1000001 3 5 break", false, "the line counts more than 1000000 key checks"},
      {"0 1 50337282 5 break", false, "the line's time is past a day's run"},
      {"0 1 3 86400001 break", false, "the line's time is past a day's run"},
      {"0 1 3 5 break now", false, "unexpected \"now\" after \"break\""},
      {"0 1 3 5 char a in-sound-wait", false, "unexpected \"in-sound-wait\" after \"char\""},
      {"input keyboard", false, "\"input\" is console or redirected"},
      {"colour red", false, "unknown header line \"colour\""},
  };
  for (const auto& c : cases) {
    // A new header for each case, so nothing that one line sets can reach the next.
    KeyLogHeader header;
    const KeyLogLine line = parseKeyLogLine(c.line, c.first, header);
    EXPECT_EQ(line.type, KeyLogLine::Type::kBad) << c.line;
    EXPECT_EQ(line.why, c.why) << c.line;
  }
  KeyLogHeader header;
  EXPECT_EQ(parseKeyLogLine("# a note", false, header).type, KeyLogLine::Type::kComment);
  EXPECT_EQ(parseKeyLogLine("   ", false, header).type, KeyLogLine::Type::kComment);
  // A log whose lines end in CR LF still reads: the CR left at the end is not taken for a word
  // after the event, which would make the line bad.
  EXPECT_EQ(parseKeyLogLine("1 2 3 4 end\r", false, header).type, KeyLogLine::Type::kEvent);
}

}  // namespace
}  // namespace graf::host

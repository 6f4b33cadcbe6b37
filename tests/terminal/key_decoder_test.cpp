/*
 * Feeds raw terminal bytes to KeyDecoder and checks the keys, text, pastes and replies that come
 * out. Decoded items are turned into short strings by describe, and the expected ones are built by
 * key and text in the same format, so a case compares two lists of strings. The large table runs
 * through decodeAll, which ends its reads with a timeout. The tests after it cover state that
 * outlives one sequence: an awaited position report, an open paste and an unfinished sequence.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/terminal/key_decoder.h"

namespace graf::host {
namespace {

using K = LogicalKey;

// One decoded item written short: "Up", "C-A-Left", "'a'", "reply ?c 62 4".
std::string describe(const TerminalInput& in) {
  // Hex is switched on only in the text branch, which returns at once, so key numbers and reply
  // parameters further down stay decimal.
  std::ostringstream s;
  if (in.kind == TerminalInput::Kind::kText) {
    s << "U+" << std::hex << static_cast<std::uint32_t>(in.text);
    return s.str();
  }
  // The pasted bytes are put in raw, so escapes and line ends inside a paste take part in the
  // comparison.
  if (in.kind == TerminalInput::Kind::kPaste) return "paste " + in.pasted;
  if (in.kind == TerminalInput::Kind::kReply) {
    s << "reply ";
    // A DCS answer is compared by its whole body; prefix, parameters and final byte are left out
    // of the string.
    if (in.reply.dcs) return s.str() + "dcs " + in.reply.body;
    // A reply without a prefix has 0 here; streaming that would put a NUL character into the
    // string and no expected value would match.
    if (in.reply.prefix) s << in.reply.prefix;
    // The final byte comes before the parameters, so the bytes ESC [ ? 2026 ; 2 $ y are written as
    // "reply ?$y 2026 2".
    s << in.reply.intermediates << in.reply.final;
    for (int p : in.reply.params) s << ' ' << p;
    return s.str();
  }
  if (in.mods.ctrl) s << "C-";
  if (in.mods.alt) s << "A-";
  if (in.mods.shift) s << "S-";
  // The key is written as its enum number, not its name, which is why key() builds expected values
  // from the same cast.
  s << static_cast<int>(in.key);
  return s.str();
}

// The modifiers must be spelled in the order describe writes them, C- then A- then S-: Ctrl+Shift
// is "C-S-", and "S-C-" would never match.
std::string key(LogicalKey k, std::string mods = "") {
  return mods + std::to_string(static_cast<int>(k));
}
// Gives what describe gives for text, in lower-case hex without padding: 0xE9 becomes "U+e9".
std::string text(char32_t ch) {
  std::ostringstream s;
  s << "U+" << std::hex << static_cast<std::uint32_t>(ch);
  return s.str();
}

// Gathers what the reads produce, in order, and then what the timeout releases. The timeout comes
// once, after the last read, so a sequence cut between two reads is not flushed in the middle.
std::vector<std::string> decodeAll(KeyDecoder& d, const std::vector<std::string>& reads) {
  std::vector<std::string> seen;
  for (const auto& r : reads)
    for (const auto& in : d.feed(r)) seen.push_back(describe(in));
  // Without this step a lone Esc would be missing from the result, since it might still be the
  // start of a longer sequence.
  for (const auto& in : d.timeout()) seen.push_back(describe(in));
  return seen;
}

// Runs every table entry first as one read and then cut in two at every inner byte, expecting the
// same items. For the three bytes ESC [ A the cuts fall after ESC and after the bracket, and both
// must still give Up and no separate Escape.
TEST(TerminalKeyDecoder, SequencesOfEveryKindAndTheirSplitReads) {
  // An empty key list means that the bytes must yield nothing, not even at the timeout. Literals
  // are broken after \x1b where a hex digit such as b follows, because the compiler would take
  // that letter into the escape. The NUL for Ctrl+Space is built by count, as a string made from a
  // literal would end before it.
  const struct {
    std::string name;
    std::string bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {"letters and digits", "a1Z", {text('a'), text('1'), text('Z')}},
      {"UTF-8 text",
       "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80",
       {text(0xE9), text(0x2500), text(0x1F600)}},
      {"malformed UTF-8 is dropped", "\xc3(\x80", {text('(')}},
      {"Enter, Tab, Backspace as DEL and as ^H",
       "\r\t\x7f\x08",
       {key(K::kEnter), key(K::kTab), key(K::kBackspace), key(K::kBackspace)}},
      {"Ctrl+C arrives as byte 3", "\x03", {key(K::kC, "C-")}},
      {"Ctrl+Space", std::string(1, '\0'), {key(K::kDigit2, "C-")}},
      {"Ctrl+backslash", "\x1c", {key(K::kBackslash, "C-")}},
      {"lone Esc by the timeout", "\x1b", {key(K::kEscape)}},
      {"Alt+letter",
       "\x1b"
       "b",
       {key(K::kB, "A-")}},
      {"Alt+Shift+letter",
       "\x1b"
       "B",
       {key(K::kB, "A-S-")}},
      {"xterm arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {key(K::kUp), key(K::kDown), key(K::kRight), key(K::kLeft)}},
      {"xterm Ctrl+Left, Shift+Alt+Up",
       "\x1b[1;5D\x1b[1;4A",
       {key(K::kLeft, "C-"), key(K::kUp, "A-S-")}},
      {"xterm Home, End", "\x1b[H\x1b[F", {key(K::kHome), key(K::kEnd)}},
      {"application cursor keys", "\x1bOA\x1bOH", {key(K::kUp), key(K::kHome)}},
      {"F1..F4 by SS3",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {key(K::kF1), key(K::kF2), key(K::kF3), key(K::kF4)}},
      {"F5..F12",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {key(K::kF5), key(K::kF6), key(K::kF7), key(K::kF8), key(K::kF9), key(K::kF10), key(K::kF11),
        key(K::kF12)}},
      {"Ctrl+F5, Shift+F1", "\x1b[15;5~\x1b[1;2P", {key(K::kF5, "C-"), key(K::kF1, "S-")}},
      {"Insert Delete PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {key(K::kInsert), key(K::kDelete), key(K::kPageUp), key(K::kPageDown)}},
      {"Linux console and tmux Home, End", "\x1b[1~\x1b[4~", {key(K::kHome), key(K::kEnd)}},
      {"Linux console F1, F5", "\x1b[[A\x1b[[E", {key(K::kF1), key(K::kF5)}},
      {"rxvt Ctrl+Delete", "\x1b[3^", {key(K::kDelete, "C-")}},
      {"Shift+Tab", "\x1b[Z", {key(K::kTab, "S-")}},
      {"Alt+Up as Esc Esc", "\x1b\x1b[A", {key(K::kUp, "A-")}},
      {"modifyOtherKeys Ctrl+Enter, Ctrl+Shift+a",
       "\x1b[27;5;13~\x1b[27;6;97~",
       {key(K::kEnter, "C-"), key(K::kA, "C-S-")}},
      {"kitty Esc, Ctrl+c, Alt+1",
       "\x1b[27u\x1b[99;5u\x1b[49;3u",
       {key(K::kEscape), key(K::kC, "C-"), key(K::kDigit1, "A-")}},
      {"kitty Pause, Ctrl+Pause, Print Screen",
       "\x1b[57362u\x1b[57362;5u\x1b[57361u",
       {key(K::kPause), key(K::kPause, "C-"), key(K::kPrintScreen)}},
      {"kitty Ctrl+Print Screen, keypad Enter",
       "\x1b[57361;5u\x1b[57414u",
       {key(K::kPrintScreen, "C-"), key(K::kKeypadEnter)}},
      {"kitty release is no key", "\x1b[97;1:3u", {}},
      {"kitty shifted key with its alternates", "\x1b[97:65;6u", {key(K::kA, "C-S-")}},
      {"answers: DA1 of tmux, kitty flags, mode 2026",
       "\x1b[?1;2;4c\x1b[?1u\x1b[?2026;2$y",
       {"reply ?c 1 2 4", "reply ?u 1", "reply ?$y 2026 2"}},
      {"a DCS answer, an OSC dropped",
       "\x1bP1+r524742\x1b\\\x1b]11;rgb:0/0/0\a"
       "x",
       {"reply dcs 1+r524742", text('x')}},
      {"unknown sequence is dropped, the rest stays", "\x1b[99~q", {text('q')}},
      {"rxvt Ctrl+arrows",
       "\x1bOa\x1bOb\x1bOc\x1bOd",
       {key(K::kUp, "C-"), key(K::kDown, "C-"), key(K::kRight, "C-"), key(K::kLeft, "C-")}},
      {"rxvt Shift+arrows",
       "\x1b[a\x1b[b\x1b[c\x1b[d",
       {key(K::kUp, "S-"), key(K::kDown, "S-"), key(K::kRight, "S-"), key(K::kLeft, "S-")}},
      {"rxvt Ctrl+Shift+Delete, Ctrl+Shift+Home",
       "\x1b[3@\x1b[7@",
       {key(K::kDelete, "C-S-"), key(K::kHome, "C-S-")}},
      {"the keypad in application mode (keypad-transmit on)",
       "\x1bOp\x1bOy\x1bOM\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo",
       {key(K::kKeypad0), key(K::kKeypad9), key(K::kKeypadEnter), key(K::kKeypadMultiply),
        key(K::kKeypadPlus), key(K::kKeypadMinus), key(K::kKeypadPeriod), key(K::kKeypadDivide)}},
      {"rxvt Shift+Insert, Shift+Delete then a letter",
       "\x1b[2$\x1b[3$a",
       {key(K::kInsert, "S-"), key(K::kDelete, "S-"), text('a')}},
      {"the modifiers alone before the letter",
       "\x1b[5D\x1b[2A\x1b[3C",
       {key(K::kLeft, "C-"), key(K::kUp, "S-"), key(K::kRight, "A-")}},
      {"no-break space and Alt+e acute are text", "\xc2\xa0\x1b\xc3\xa9", {text(0xA0), text(0xE9)}},
      {"two Esc in one read are two keys", "\x1b\x1b", {key(K::kEscape), key(K::kEscape)}},
      {"the modifyOtherKeys level and the secondary attributes are answers",
       "\x1b[>4;2m\x1b[>41;379;0c",
       {"reply >m 4 2", "reply >c 41 379 0"}},
      {"a paste is text up to its end, escapes and line ends included",
       "\x1b[200~a\r\x1b[Ab\x1b[20\x1b[201~x",
       {"paste a\r\x1b[Ab\x1b[20", text('x')}},
      {"a control character is no text, in kitty's codes or after Esc",
       "\x1b[132u\x1b[55296u\x1b\xc2\x93",
       {}},
  };
  for (const auto& c : cases) {
    // A new decoder for each run keeps bytes or modes left by one case from changing the next.
    KeyDecoder whole;
    EXPECT_EQ(decodeAll(whole, {c.bytes}), c.keys) << c.name;
    // Every split into two reads gives the same keys.
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      KeyDecoder split;
      EXPECT_EQ(decodeAll(split, {c.bytes.substr(0, at), c.bytes.substr(at)}), c.keys)
          << c.name << ", split after byte " << at;
    }
  }
}

// The same bytes can mean two things: row 1, column 3 of the cursor, or F3 with modifier parameter
// 3, which is 1 plus 2 for Alt. The decoder can tell them apart only by having been told that a
// report is due.
TEST(TerminalKeyDecoder, ACursorPositionReportIsAnAnswerOnlyWhenOneWasAskedFor) {
  KeyDecoder asked;
  asked.expectPositionReport();
  // Both copies arrive in one read. The first uses up the expectation, so the second is a key
  // again.
  EXPECT_EQ(decodeAll(asked, {"\x1b[1;3R\x1b[1;3R"}),
            (std::vector<std::string>{"reply R 1 3", key(K::kF3, "A-")}));
  KeyDecoder not_asked;
  EXPECT_EQ(decodeAll(not_asked, {"\x1b[1;3R"}), (std::vector<std::string>{key(K::kF3, "A-")}));
}

// The first read stops at an Esc that may begin the end marker. The timeout must neither turn it
// into an Escape key nor close the paste; once the rest of the marker arrives, that Esc belongs to
// the marker and the text is just "one".
TEST(TerminalKeyDecoder, APasteWaitsForItsEndPastTheEscapeTimeout) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b[200~one\x1b").empty());
  EXPECT_TRUE(d.timeout().empty());
  EXPECT_EQ(decodeAll(d, {"[201~"}), (std::vector<std::string>{"paste one"}));
}

// Calls feed directly, without the timeout of decodeAll, to look at the decoder between two reads.
// Modifier parameter 5 is 1 plus 4 for Ctrl, so the final C completes Ctrl+Right.
TEST(TerminalKeyDecoder, UnfinishedSequenceWaitsForTheNextRead) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b[1;5").empty());
  EXPECT_TRUE(d.pending());
  const auto keys = d.feed("C");
  // This has to be an ASSERT: with no key decoded, the lines below would index an empty list.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key, K::kRight);
  EXPECT_TRUE(keys[0].mods.ctrl);
  // The finished sequence must leave nothing behind, or a caller that watches pending() would go
  // on waiting.
  EXPECT_FALSE(d.pending());
}

}  // namespace
}  // namespace graf::host

/*
 * Checks how a terminal's abilities are worked out before anything is drawn: whether TERM is
 * usable, which features its terminfo entry grants, which charset the locale implies and how many
 * colours to use. The Terminfo tests read the machine's own database and skip where a tool or
 * entry they need is not installed. The TerminalProfile tests work on hand-built entries and
 * tables, so they give the same result on any machine. Code under test takes its environment as a
 * function shaped like getenv, which lets a test pass either the real one or a map.
 */
#include "host/terminal/terminal_profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "host/terminal/terminal_features.h"

namespace graf::host {
namespace {

using Env = std::map<std::string, std::string>;

// Hands out pointers into the map's own strings and holds the map by reference, so the map must
// outlive every call. A map written inline lives to the end of the full expression, long enough
// when the lookup is used up inside it. A variable set to "" comes back as an empty string, not as
// null, which keeps "set but empty" apart from "unset".
std::function<const char*(const char*)> lookup(const Env& env) {
  return [&env](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

// What infocmp, the database's own reader, says of an entry; nothing when it knows none.
std::optional<TerminfoEntry> infocmpEntry(const std::string& name) {
  // -x adds the extended capabilities, among them Ss, Tc and RGB, and -1 puts one capability on a
  // line. The searches below rely on that layout: each name follows a tab.
  std::FILE* pipe = ::popen(("infocmp -x -1 " + name + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // pclose comes first in the condition so that the pipe is closed on either outcome; a non-zero
  // status is infocmp not knowing the name.
  if (::pclose(pipe) != 0 || text.empty()) return std::nullopt;
  TerminfoEntry entry;
  // The tab in front and the = behind make it a match of the whole name: without the tab, "cup"
  // would also be found in "smcup=".
  const auto has = [&](const std::string& cap) {
    return text.find("\t" + cap + "=") != std::string::npos;
  };
  entry.cursor_addressing = has("cup");
  entry.alternate_screen = has("smcup");
  entry.reverse_video = has("rev");
  entry.cursor_shapes = has("Ss");
  // A boolean capability has no value, so a comma follows its name where a string has =.
  entry.back_colour_erase = text.find("\tbce,") != std::string::npos;
  // RGB is matched without what follows it, as it may be a boolean, a number or a string.
  entry.direct_colour =
      text.find("\tRGB") != std::string::npos || text.find("\tTc,") != std::string::npos;
  if (const std::size_t at = text.find("\tcolors#"); at != std::string::npos) {
    // The 8 skips the tab and "colors#". Base 0 lets strtol take decimal and 0x numbers alike, as
    // large counts can be written in hex.
    entry.colours = static_cast<int>(std::strtol(text.c_str() + at + 8, nullptr, 0));
  }
  // Their escapes as infocmp writes them (\E for Esc); these entries use no other.
  const auto escapes = [&](const std::string& cap) {
    const std::size_t at = text.find("\t" + cap + "=");
    if (at == std::string::npos) return std::string();
    std::string value = text.substr(at + cap.size() + 2);
    // Cuts off the rest of the listing, which still hangs on the value: the first comma at a
    // line's end closes it.
    value.erase(value.find(",\n"));
    for (std::size_t e; (e = value.find("\\E")) != std::string::npos;) value.replace(e, 2, "\x1b");
    return value;
  };
  // Set as a pair or not at all, so an entry with one of the two compares as having neither.
  if (has("smkx") && has("rmkx")) {
    entry.keypad_on = escapes("smkx");
    entry.keypad_off = escapes("rmkx");
  }
  return entry;
}

TEST(Terminfo, EntriesReadAsTheDatabasesOwnReaderReadsThem) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no processes to run infocmp in";
#endif
  if (std::system("command -v infocmp >/dev/null 2>&1") != 0) GTEST_SKIP() << "no infocmp";
  // The real environment, because the infocmp child inherits it too and both readers then search
  // under the same settings.
  const auto dirs = terminfoDirectories(std::getenv);
  int compared = 0;
  for (const std::string name :
       {"dumb", "vt100", "vt220", "linux", "screen", "screen-256color", "xterm", "xterm-256color",
        "xterm-mono", "tmux-256color", "rxvt-unicode-256color", "ansi", "st-256color",
        "xterm-direct", "tmux-direct"}) {
    const auto expected = infocmpEntry(name);
    const auto read = findTerminfo(name, dirs);
    // Both must know the name or both must not. Being fatal, it also guards the dereferences of
    // read below.
    ASSERT_EQ(read.has_value(), expected.has_value()) << name;
    if (!expected) continue;
    ++compared;
    EXPECT_EQ(read->cursor_addressing, expected->cursor_addressing) << name;
    EXPECT_EQ(read->alternate_screen, expected->alternate_screen) << name;
    EXPECT_EQ(read->reverse_video, expected->reverse_video) << name;
    EXPECT_EQ(read->cursor_shapes, expected->cursor_shapes) << name;
    EXPECT_EQ(read->colours, expected->colours) << name;
    EXPECT_EQ(read->back_colour_erase, expected->back_colour_erase) << name;
    EXPECT_EQ(read->direct_colour, expected->direct_colour) << name;
    EXPECT_EQ(read->keypad_on, expected->keypad_on) << name;
    EXPECT_EQ(read->keypad_off, expected->keypad_off) << name;
  }
  // Names missing from both readers pass silently, so a machine without any entries would
  // otherwise succeed having compared nothing.
  EXPECT_GT(compared, 0) << "no terminfo entry installed";
}

TEST(Terminfo, NamesThatWouldBePathsAndDamagedFilesFindNothing) {
  const auto dirs = terminfoDirectories(std::getenv);
  for (const std::string name : {"", "../../etc/passwd", "/etc/passwd", ".hidden", "x/../xterm"}) {
    EXPECT_FALSE(findTerminfo(name, dirs)) << name;
  }
  const auto real = findTerminfo("xterm-256color", dirs);
  if (!real) GTEST_SKIP() << "no xterm-256color entry";
  // Every cut of a real entry is read without a fault: as an entry or as none.
  std::string bytes;
  for (const std::string& dir : dirs) {
    std::ifstream file(dir + "/x/xterm-256color", std::ios::binary);
    if (file) {
      bytes.assign(std::istreambuf_iterator<char>(file), {});
      break;
    }
  }
  ASSERT_FALSE(bytes.empty());
  // Lengths run from 0 to one byte short of the file. The result is dropped since a cut may still
  // hold a readable entry; what counts is that each call returns.
  for (std::size_t n = 0; n < bytes.size(); ++n) (void)parseTerminfo(bytes.substr(0, n));
  EXPECT_FALSE(parseTerminfo("not a terminfo file"));
}

TEST(Terminfo, OwnDirectoriesComeFirstAndTheHexLayoutIsRead) {
  const auto dirs = terminfoDirectories(std::getenv);
  const auto vt100 = findTerminfo("vt100", dirs);
  if (!vt100) GTEST_SKIP() << "no vt100 entry";
  std::string bytes;
  for (const std::string& dir : dirs) {
    std::ifstream file(dir + "/v/vt100", std::ios::binary);
    if (file) {
      bytes.assign(std::istreambuf_iterator<char>(file), {});
      break;
    }
  }
  char name[] = "/tmp/graf-terminfo-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::filesystem::path own = name;
  // A terminal called "xterm" that is a VT100, kept the way some systems keep entries.
  std::filesystem::create_directories(own / "78");
  // The directory 78 is the hex code of "x", the name's first letter. The temporary stream is
  // closed at the end of the statement, so the bytes are on disk before the search.
  std::ofstream(own / "78" / "xterm", std::ios::binary) << bytes;
  const Env env = {{"TERMINFO", own.string()}};
  const auto found = findTerminfo("xterm", terminfoDirectories(lookup(env)));
  ASSERT_TRUE(found);
  // The system's own xterm entry would normally report another count, so VT100's value shows that
  // the TERMINFO directory won.
  EXPECT_EQ(found->colours, vt100->colours);
  // The empty item between the colons of "/a::/b" stands for the system directories, which
  // therefore land between /a and /b and not at the end.
  EXPECT_EQ(terminfoDirectories(lookup({{"TERMINFO_DIRS", "/a::/b"}, {"HOME", "/h"}})),
            (std::vector<std::string>{"/h/.terminfo", "/a", "/etc/terminfo", "/lib/terminfo",
                                      "/usr/share/terminfo", "/b"}));
  std::filesystem::remove_all(own);
}

TEST(TerminalProfile, WhatTermAndItsEntryAllow) {
  TerminfoEntry vt100;
  vt100.cursor_addressing = true;
  vt100.reverse_video = true;
  TerminfoEntry xterm = vt100;
  xterm.alternate_screen = true;
  xterm.cursor_shapes = true;
  xterm.colours = 256;
  TerminfoEntry printer;  // no cursor addressing
  // In refused rows the last three values are placeholders, never compared. "dumb" is refused even
  // with a capable entry, so the name alone decides there.
  const struct {
    std::string term;
    std::optional<TerminfoEntry> entry;
    bool refused;
    std::optional<int> colours;
    bool alternate, shapes;
  } cases[] = {
      {"dumb", std::nullopt, true, {}, true, false},
      {"dumb", vt100, true, {}, true, false},
      {"lpr", printer, true, {}, true, false},
      {"vt100", vt100, false, 0, false, false},
      {"xterm-256color", xterm, false, 256, true, true},
      // Unknown to terminfo: taken as xterm-like, with shapes where the family has them.
      {"xterm-kitty", std::nullopt, false, {}, true, true},
      {"someterm", std::nullopt, false, {}, true, false},
  };
  for (const auto& c : cases) {
    const TerminalProfile p = profileOf(c.term, c.entry);
    EXPECT_EQ(!p.refusal.empty(), c.refused) << c.term;
    if (c.refused) {
      EXPECT_NE(p.refusal.find(c.term), std::string::npos) << p.refusal;
      continue;
    }
    // An empty count differs from 0: vt100 is known to have no colours, while someterm's number is
    // simply not known.
    EXPECT_EQ(p.colours, c.colours) << c.term;
    EXPECT_EQ(p.alternate_screen, c.alternate) << c.term;
    EXPECT_EQ(p.cursor_shapes, c.shapes) << c.term;
  }
  // RGB with a 256-colour count is 24-bit; keypad-transmit and bce come from the entry.
  TerminfoEntry direct = xterm;
  direct.direct_colour = true;
  direct.back_colour_erase = true;
  direct.keypad_on = "\x1b[?1h\x1b=";
  direct.keypad_off = "\x1b[?1l\x1b>";
  const TerminalProfile p = profileOf("xterm-direct", direct);
  EXPECT_EQ(p.colours, kDirectColours);
  EXPECT_TRUE(p.back_colour_erase);
  EXPECT_EQ(p.keypad_on, direct.keypad_on);
  EXPECT_EQ(p.keypad_off, direct.keypad_off);
}

// LC_ALL goes before LC_CTYPE and that before LANG, with an empty value passed over as if unset.
// The codeset is the part after the dot and before any @, so "de_DE.UTF-8@euro" gives UTF-8, and
// "utf8" and "UTF_8" count as the same. Anything else, or no variable at all, means ASCII.
TEST(TerminalProfile, TheCharsetIsTheLocalesCodeset) {
  const struct {
    Env env;
    Charset charset;
  } cases[] = {
      {{{"LANG", "en_US.UTF-8"}}, Charset::kUtf8},
      {{{"LANG", "cs_CZ.utf8"}}, Charset::kUtf8},
      {{{"LANG", "C.UTF-8"}}, Charset::kUtf8},
      {{{"LANG", "en_GB.UTF_8"}}, Charset::kUtf8},
      {{{"LC_CTYPE", "de_DE.UTF-8@euro"}, {"LANG", "C"}}, Charset::kUtf8},
      {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, Charset::kAscii},
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, Charset::kUtf8},
      {{{"LANG", "C"}}, Charset::kAscii},
      {{{"LANG", "POSIX"}}, Charset::kAscii},
      {{{"LANG", "cs_CZ.ISO-8859-2"}}, Charset::kAscii},
      {{{"LANG", "ja_JP.eucJP"}}, Charset::kAscii},
      {{}, Charset::kAscii},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charsetOfLocale(lookup(c.env)), c.charset) << ::testing::PrintToString(
        std::vector<std::pair<std::string, std::string>>(c.env.begin(), c.env.end()));
  }
  EXPECT_EQ(parseCharset("ascii"), Charset::kAscii);
  EXPECT_EQ(parseCharset("utf8"), Charset::kUtf8);
  // An unknown name yields nothing rather than a default, so the caller can tell it from a valid
  // choice.
  EXPECT_EQ(parseCharset("latin1"), std::nullopt);
}

// A terminal's own confirmation outranks terminfo: vt100 with 0 colours still gets true colour
// once it has answered so. COLORTERM does not, and leaves vt100 at none. Counts between the
// extremes round to a palette the program has: 8 and 88 both give 16 colours, as does an unknown
// count, while 0x1000000 (2 to the 24th) is true colour.
TEST(TerminalProfile, TerminfoColoursWhereTheAnswersSayNoMore) {
  using D = ColourDepth;
  TerminalFeatures confirmed;
  confirmed.truecolour = true;
  const struct {
    Env env;
    std::optional<int> terminfo;
    bool answered_truecolour;
    D depth;
  } cases[] = {
      {{{"TERM", "vt100"}}, 0, false, D::kNone},
      {{{"TERM", "vt100"}, {"COLORTERM", "truecolor"}}, 0, false, D::kNone},
      {{{"TERM", "vt100"}}, 0, true, D::kTrueColour},
      {{{"TERM", "xterm"}}, 8, false, D::k16},
      {{{"TERM", "xterm-direct2"}}, 0x1000000, false, D::kTrueColour},
      // tmux sets COLORTERM in every pane, but a direct-colour TERM is the user's choice.
      {{{"TERM", "tmux-direct"}, {"TMUX", "/tmp/t,1,0"}}, 0x1000000, false, D::kTrueColour},
      {{{"TERM", "rxvt-88"}}, 88, false, D::k16},
      {{{"TERM", "someterm"}}, std::nullopt, false, D::k16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        chooseColourDepth(lookup(c.env), c.answered_truecolour ? confirmed : TerminalFeatures{},
                          std::nullopt, c.terminfo),
        c.depth)
        << c.env.at("TERM") << " " << c.terminfo.value_or(-1);
  }
}

}  // namespace
}  // namespace graf::host

/*
 * Checks how a typed file name becomes a file on the host, in tables of input and expected result.
 * resolveFileName turns typed text into a full upper-case name with a drive, asking a callback for
 * the drive's current directory; deviceNamed separates names such as "SCRN:" from files. A full
 * name then passes to hostComponents, which splits it below the start directory, and matchEntry
 * picks the directory entry that each component means. newEntryName, hostSpelling and cp437Reading
 * convert between code page 437 bytes and the host's UTF-8. The functions are called directly on
 * strings, so no file has to exist.
 */
#include "console/files/name_resolution.h"

#include <gtest/gtest.h>

#include "console/errors/errors.h"
#include "host/host_files.h"

namespace graf::console {
namespace {

// Drive D: with the current directory \DATA, drive C: at its root, no other drive.
std::optional<std::string> directoryOf(char drive) {
  // A relative name is joined to this directory: "..\x.grf" climbs from \DATA to the root and
  // gives D:\X.GRF, while "..\..\x.grf" would climb above the root and is refused. Drive C: is
  // already at its root, so a single ".." fails there. No directory at all means that a relative
  // name on that drive cannot be resolved.
  if (drive == 'D') return "\\DATA";
  if (drive == 'C') return "\\";
  return std::nullopt;
}

// The rows also fix what happens to long parts. An extension is cut to three characters, so
// "report.text" becomes REPORT.TEX, but a stem of ten characters stays whole. A second dot in one
// part is refused rather than cut.
TEST(NameResolution, NamesResolveToFullNamesOrErrors) {
  // 3 + 121 + 6 = 130 characters, one too many; 3 + 120 + 6 is the longest allowed.
  const std::string long_directory(121, 'A');
  const struct {
    std::string name;
    std::string full_name;  // empty when refused
    // Zero means accepted. An empty name has an error number of its own, different from the one
    // for a malformed name.
    int error;
  } cases[] = {
      {"graf1.grf", "D:\\DATA\\GRAF1.GRF", 0},
      {"GRAF1.grf", "D:\\DATA\\GRAF1.GRF", 0},
      {"..\\x.grf", "D:\\X.GRF", 0},
      {"../x.grf", "D:\\X.GRF", 0},
      {".\\sub\\.\\a.grf", "D:\\DATA\\SUB\\A.GRF", 0},
      {"sub\\..\\a.grf", "D:\\DATA\\A.GRF", 0},
      {"\\top.grf", "D:\\TOP.GRF", 0},
      {"c:graf1.grf", "C:\\GRAF1.GRF", 0},
      {"C:\\A\\B.TXT", "C:\\A\\B.TXT", 0},
      {"report.text", "D:\\DATA\\REPORT.TEX", 0},
      {"abc.", "D:\\DATA\\ABC", 0},
      {"abcdefghij.grf", "D:\\DATA\\ABCDEFGHIJ.GRF", 0},
      {"\xe9t\xe9.grf", "D:\\DATA\\\xe9T\xe9.GRF", 0},  // only a..z change case
      {"wild*\\a.grf", "D:\\DATA\\WILD*\\A.GRF", 0},    // a star only matters at the end
      {"", "", kBadFileNameOrNumber},
      {".grf", "", kBadFileName},
      {"a.b.grf", "", kBadFileName},
      {"...", "", kBadFileName},
      {"*.grf", "", kBadFileName},
      {"graf?.grf", "", kBadFileName},
      {"..\\..\\x.grf", "", kBadFileName},
      {"c:..\\x.grf", "", kBadFileName},
      {"a\\\\b.grf", "", kBadFileName},
      {"a+b.grf", "", kBadFileName},
      {"a,b.grf", "", kBadFileName},
      {"a\"b.grf", "", kBadFileName},
      {"a;b", "", kBadFileName},
      {"a<b", "", kBadFileName},
      {"a=b", "", kBadFileName},
      {"a>b", "", kBadFileName},
      {"a[b", "", kBadFileName},
      {"a]b", "", kBadFileName},
      {"a|b", "", kBadFileName},
      {"ab:c", "", kBadFileName},
      {"a:b", "", kDeviceUnavailable},  // a colon second is a drive
      {std::string("a\x01"
                   "b"),
       "", kBadFileName},
      {"e:graf1.grf", "", kDeviceUnavailable},
      {"e:+bad", "", kDeviceUnavailable},     // the drive is looked at first
      {"e:\\graf1.grf", "E:\\GRAF1.GRF", 0},  // the host refuses the drive when opening
      {"c:\\" + long_directory + "\\x.grf", "", kBadFileName},
      {"c:\\" + std::string(120, 'b') + "\\x.grf", "C:\\" + std::string(120, 'B') + "\\X.GRF", 0},
  };
  for (const auto& c : cases) {
    // The 'D' is the current drive, used when the name has no drive letter of its own.
    const ResolvedName got = resolveFileName(c.name, 'D', directoryOf);
    EXPECT_EQ(got.error, c.error) << c.name;
    // Compared on refused rows too, so a refusal must leave the full name empty and not half
    // built.
    EXPECT_EQ(got.full_name, c.full_name) << c.name;
  }
}

// The colon is what makes a device: "SCRN" without it is no device, and neither is "scrn.grf".
// Text after the colon, as in "COM1:9600", does not disturb the match. The shape alone is not
// enough either, since "LPT4:" has four letters and a colon and still names nothing.
TEST(NameResolution, DeviceNamesAreFourLettersAndAColonInAnyCase) {
  const struct {
    std::string_view name;
    std::optional<DeviceKind> device;
  } cases[] = {
      {"SCRN:", DeviceKind::kScreen},
      {"scrn:", DeviceKind::kScreen},
      {"Cons:opts", DeviceKind::kConsole},
      {"KYBD:", DeviceKind::kKeyboard},
      {"lpt2:", DeviceKind::kLpt2},
      {"COM1:9600", DeviceKind::kCom1},
      {"pipe:x", DeviceKind::kPipe},
      {"SCRN", std::nullopt},
      {"LPT4:", std::nullopt},
      {"SCR:", std::nullopt},
      {"scrn.grf", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(deviceNamed(c.name), c.device) << c.name;
}

// The input must already be a resolved name. Dots, doubled or trailing backslashes and forward
// slashes are therefore errors here, although resolveFileName accepts some of them in typed text.
// A ".." let through would lead out of the start directory.
TEST(HostNameMapping, FullNamesOnDriveCBecomeComponentsBelowTheStartDirectory) {
  using host::error_number::kBadFileName;
  using host::error_number::kDeviceUnavailable;
  const struct {
    std::string_view full_name;
    // Empty for a refused name and also for the root "C:\", so a caller has to look at the error
    // to tell the two apart.
    std::vector<std::string> components;
    int error;
  } cases[] = {
      {"C:\\GRAF1.GRF", {"GRAF1.GRF"}, 0},
      {"C:\\SUB\\A.GRF", {"SUB", "A.GRF"}, 0},
      {"C:\\", {}, 0},
      {"D:\\GRAF1.GRF", {}, kDeviceUnavailable},
      {"C:\\..\\X", {}, kBadFileName},
      {"C:\\A\\.\\X", {}, kBadFileName},
      {"C:\\A\\\\X", {}, kBadFileName},
      {"C:\\A\\", {}, kBadFileName},
      {"C:\\A/B", {}, kBadFileName},
      {"GRAF1.GRF", {}, kBadFileName},
  };
  for (const auto& c : cases) {
    const host::HostComponents got = host::hostComponents(c.full_name);
    EXPECT_EQ(got.error, c.error) << c.full_name;
    EXPECT_EQ(got.components, c.components) << c.full_name;
  }
}

// The order of the entries does not outrank the spelling: with "Graf1.grf" listed before
// "graf1.grf", the all lower-case one is taken. Where neither the exact nor the lower-case
// spelling exists, the row with "gRAF1.grf" and "Graf1.grf" expects the second, so being listed
// first does not decide there either.
TEST(HostNameMapping, ExactSpellingWinsThenLowerCaseThenAnyCase) {
  const struct {
    std::string_view component;
    std::vector<std::string> entries;
    std::optional<std::string> match;
  } cases[] = {
      {"GRAF1.GRF", {"graf1.grf"}, "graf1.grf"},
      {"GRAF1.GRF", {"Graf1.Grf", "GRAF1.GRF", "graf1.grf"}, "GRAF1.GRF"},
      {"GRAF1.GRF", {"Graf1.grf", "graf1.grf"}, "graf1.grf"},
      {"GRAF1.GRF", {"gRAF1.grf", "Graf1.grf"}, "Graf1.grf"},
      {"GRAF1.GRF", {"graf1.grf.bak", "graf2.grf"}, std::nullopt},
      {"\x81"
       "A",
       {"\x81"
        "a"},
       "\x81"
       "a"},
      {"\x81"
       "A",
       {"\x9a"
        "a"},
       std::nullopt},  // bytes above 127 keep their case
  };
  for (const auto& c : cases) EXPECT_EQ(host::matchEntry(c.component, c.entries), c.match);
  // A file that does not exist yet gets the lower-case spelling, which matchEntry finds again in
  // its second choice.
  EXPECT_EQ(host::newEntryName("GRAF1.GRF"), "graf1.grf");
}

// Host names are UTF-8: a typed 160 is the host's "á". A name from before, holding the
// raw code, is still found, and so is one that is not code page 437 text, byte for byte.
TEST(HostNameMapping, NamesAboveOneHundredTwentySevenAreUtf8OnTheHost) {
  // The literal is split because a hex escape takes in all hex digits that follow it: "\xA0CE"
  // would be read as one number too large for a char.
  const std::string typed =
      "PR\xA0"
      "CE.GRF";  // what práce.grf resolves to
  const std::string raw_lower =
      "pr\xA0"
      "ce.grf";
  const struct {
    std::string_view what;
    std::string component;
    std::vector<std::string> entries;
    std::optional<std::string> match;
  } cases[] = {
      {"UTF-8", typed, {"práce.grf"}, "práce.grf"},
      {"UTF-8 before the raw bytes", typed, {raw_lower, "práce.grf"}, "práce.grf"},
      {"the raw bytes of an older run", typed, {raw_lower}, raw_lower},
      {"any case of A..Z", typed, {"PRáCE.Grf"}, "PRáCE.Grf"},
      {"characters above 127 keep their case", typed, {"prÁce.grf"}, std::nullopt},
      {"a name outside the code page, byte for byte", "\xE2\x82\xAC.GRF", {"€.grf"}, "€.grf"},
      {"a name that is not UTF-8, byte for byte", "\xFF.GRF", {"\xff.grf"}, "\xff.grf"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::matchEntry(c.component, c.entries), c.match) << c.what;
  // Two changes at once: A..Z become lower case and code 160 becomes the two UTF-8 bytes of "á".
  EXPECT_EQ(host::newEntryName(typed), "práce.grf");
  EXPECT_EQ(host::hostSpelling("\xC9\xCD\xBB"), "╔═╗");
  // No reading exists for bytes that are not UTF-8, nor for a character that code page 437 lacks.
  // matchEntry has to compare such names byte for byte, as the last two rows above expect.
  EXPECT_EQ(host::cp437Reading("\xff.grf"), std::nullopt);
  EXPECT_EQ(host::cp437Reading("€.grf"), std::nullopt);
  EXPECT_EQ(host::cp437Reading("☺.grf"), std::nullopt) << "code 1 is no name's character";
  // Going to the host's spelling and back must return the same byte for the whole upper half. If
  // two codes shared one character, or one had none, a name written by the program could not be
  // found again under its own code.
  for (int code = 128; code < 256; ++code) {
    const std::string name(1, static_cast<char>(code));
    EXPECT_EQ(host::cp437Reading(host::hostSpelling(name)), name) << code;
  }
}

}  // namespace
}  // namespace graf::console

/*
 * Reads tune texts and compares the sound entries they produce, in order, with entries built by
 * hand, or checks the error number they raise. The read helpers collect what readTune hands to its
 * callback; one of them takes the caller's settings, which the text changes in place, the other
 * starts from default settings on each call. Expected entries come from tone, gap and pause, whose
 * units and ticks are worked out for the tempo in force, 120 unless the text sets another.
 */
#include "console/sound/tune_reader.h"

#include <gtest/gtest.h>

#include "support/error_of.h"

#include <map>
#include <string>
#include <vector>

#include "console/errors/errors.h"

namespace graf::console {
namespace {

std::vector<SoundEntry> read(std::string_view text, TuneSettings& settings,
                             const TuneLookup& lookup = {}) {
  std::vector<SoundEntry> entries;
  readTune(
      text, settings, [&](const SoundEntry& e) { entries.push_back(e); }, lookup);
  return entries;
}

std::vector<SoundEntry> read(std::string_view text, const TuneLookup& lookup = {}) {
  TuneSettings settings;
  return read(text, settings, lookup);
}

// The error number a text raises, 0 when it reads cleanly.
int errorOf(std::string_view text, const TuneLookup& lookup = {}) {
  return testing::errorOf([&] { read(text, lookup); });
}

// The divisor is a truncating division: 1193180 / 1047 = 1139.6 gives 1139. The frequency must not
// be 0.
SoundEntry tone(std::uint32_t hz, std::uint32_t units, std::uint32_t ticks) {
  return SoundEntry{true, true, hz, 1193180 / hz, units, ticks};
}
// A gap is the silence that ends a note. It differs from a pause just in the second flag, so
// comparing entries tells the two apart.
SoundEntry gap(std::uint32_t units, std::uint32_t ticks) {
  return SoundEntry{false, false, 0, 0, units, ticks};
}
SoundEntry pause(std::uint32_t units, std::uint32_t ticks) {
  return SoundEntry{false, true, 0, 0, units, ticks};
}

TEST(TuneReader, WelcomeTuneGivesItsSevenEntries) {
  // At tempo 120 an eighth lasts 100 units, and a unit is 1.5 ticks. A normal note sounds for 7/8
  // of its length, and each part is cut to a whole number: 87 units or 130 ticks of tone, then 12
  // units or 18 ticks of gap.
  const std::vector<SoundEntry> expected = {
      tone(1047, 87, 130), gap(12, 18),          pause(100, 150), tone(1047, 87, 130),
      gap(12, 18),         tone(1568, 350, 525), gap(50, 75),
  };
  TuneSettings settings;
  EXPECT_EQ(read("l4c8p8c8l2g2", settings), expected);
  EXPECT_EQ(expected[0].divisor, 1139u);
  EXPECT_EQ(expected[5].divisor, 760u);
  // The settings outlive the tune: its last l leaves length 2.
  EXPECT_EQ(settings.default_length, 2);
}

TEST(TuneReader, TextsThatSoundAlike) {
  // Length numbers count by their low 8 bits: 260 and -252 both become 4, and 256 becomes 0, which
  // gives a note the default length and a pause no entry at all. n counts semitones from 1 at the
  // c of octave 0, so n49 is 4 * 12 + 1, the c of octave 4, while n0 is a pause of the default
  // length.
  const struct {
    const char* text;
    const char* same_as;
  } cases[] = {
      {"C8", "c8"},     {"c 8", "c8"},    {"\tc\t8 ", "c8"}, {"c+", "c#"},      {"d-", "c#"},
      {"c0", "c"},      {"c256", "c"},    {"l260c", "l4c"},  {"l-252c", "l4c"}, {"p256", ""},
      {"p0", ""},       {"p0...", ""},    {"<c", "o3c"},     {">c", "o5c"},     {"o0<c", "o0c"},
      {"o6>c", "o6c"},  {"n49", "o4c"},   {"n1", "o0c"},     {"n84", "o6b"},    {"n0", "p4"},
      {"l8n0.", "p8."}, {"mn c", "c"},    {"ml mn c", "c"},  {"mf c", "c"},     {"o+4 c", "o4c"},
      {"t120 c", "c"},  {"MS C", "ms c"}, {"l4", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.text), read(c.same_as)) << c.text << " vs " << c.same_as;
  }
}

TEST(TuneReader, EntriesOfLengthsDotsTempoAndArticulation) {
  const std::string many_dots = "t32l1c" + std::string(1000, '.');
  // c4 has 200 units; one dot makes 300 and two make 350, split as 262 + 37 and 306 + 43. ms
  // sounds for 3/4 of the length, ml for all of it and so without a gap entry.
  const struct {
    std::string text;
    std::vector<SoundEntry> expected;
  } cases[] = {
      {"c4.", {tone(1047, 262, 393), gap(37, 55)}},
      {"c4..", {tone(1047, 306, 459), gap(43, 64)}},
      {"p8.", {pause(150, 225)}},
      {"ms c4", {tone(1047, 150, 225), gap(50, 75)}},
      {"ml c4", {tone(1047, 200, 300)}},
      // The shortest note: 5 units at tempo 255, length 64, and no gap of 0 units.
      {"t255 l64 c", {tone(1047, 4, 6)}},
      // Dots add ever smaller halves, so no tempo and length reach 65535 units.
      {many_dots, {tone(1047, 5243, 7864), gap(749, 1123)}},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.expected) << c.text;
}

TEST(TuneReader, NoteFrequenciesRoundHalvesUp) {
  // Semitones run from 1 for c to 12 for b. The c of octave 4 is a quarter of the 4186 in octave
  // 6, 1046.5, and rounds up to 1047.
  const struct {
    int semitone, octave;
    std::uint32_t hz;
  } cases[] = {{1, 4, 1047}, {8, 4, 1568}, {10, 4, 1760}, {1, 6, 4186},
               {1, 0, 65},   {12, 0, 123}, {10, 2, 440},  {2, 5, 2218}};
  for (const auto& c : cases) {
    EXPECT_EQ(noteFrequencyHz(c.semitone, c.octave), c.hz) << c.semitone << "/" << c.octave;
  }
}

TEST(TuneReader, FaultyTextsRaiseIllegalFunctionCall) {
  // Covers accidentals that b, e, c and f do not take, numbers just outside a range, missing
  // numbers or names, and unknown characters. l0 is an error although c0 is not.
  const char* cases[] = {
      "b#",  "e+", "c-",  "f-",   "l0",   "l65",     "p65",  "q",   "l",  "p",
      "o",   "o7", "t31", "t256", "n85",  "m",       "mx",   "c65", "l+", "l-",
      "c#-", "x",  "xv;", "o=v;", "c8 q", "l4 c8 %", "c..-", "1",
  };
  for (const char* text : cases) EXPECT_EQ(errorOf(text), kIllegalFunctionCall) << text;
}

TEST(TuneReader, SettingsChangeAndStay) {
  TuneSettings s;
  read("t200 o2 l16 ms mb", s);
  EXPECT_EQ(s, (TuneSettings{200, 16, 2, Articulation::kStaccato, true}));
  // Six steps up from octave 2 stop at 6, and the eight steps down below stop at 0, without an
  // error. Tempo and length keep their values from the first text.
  read("ml mf >>>>>>", s);
  EXPECT_EQ(s, (TuneSettings{200, 16, 6, Articulation::kLegato, false}));
  read("<<<<<<<<", s);
  EXPECT_EQ(s.octave, 0);
}

TEST(TuneReader, VariablesComeFromTheLookup) {
  // std::less<> lets find take the std::string_view directly, without building a std::string.
  const std::map<std::string, std::string, std::less<>> texts = {{"tune", "c8"},
                                                                 {"loop", "xloop;"}};
  TuneLookup lookup;
  lookup.number = [](std::string_view name) -> std::optional<double> {
    if (name == "len") return 8.0;
    if (name == "big") return 1e9;
    return std::nullopt;
  };
  lookup.text = [&](std::string_view name) -> std::optional<std::string> {
    const auto it = texts.find(name);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(read("xtune;", lookup), read("c8"));
  EXPECT_EQ(read("l=len; c", lookup), read("c8"));
  EXPECT_EQ(read("c=len;", lookup), read("c8"));
  // Texts that name themselves end in error 5, not in a hang.
  EXPECT_EQ(errorOf("xloop;", lookup), kIllegalFunctionCall);
  EXPECT_EQ(errorOf("xfan;", lookup), kIllegalFunctionCall);
  EXPECT_EQ(errorOf("l=nothing;", lookup), kIllegalFunctionCall);
  EXPECT_EQ(errorOf("l=big;", lookup), kIllegalFunctionCall);
  // A name must be closed by its semicolon, even at the end of the text.
  EXPECT_EQ(errorOf("l=len", lookup), kIllegalFunctionCall);
}

TEST(TuneReader, EntriesBeforeAFaultAreAlreadyHandedOver) {
  TuneSettings s;
  std::vector<SoundEntry> entries;
  // The two entries are the tone and the gap of c8, and l8 has already changed s. A caller that
  // must not act on part of a faulty tune has to check the text before it uses either.
  EXPECT_THROW(readTune("c8 l8 q", s, [&](const SoundEntry& e) { entries.push_back(e); }),
               RuntimeError);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(s.default_length, 8);
}

}  // namespace
}  // namespace graf::console

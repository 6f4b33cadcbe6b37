/*
 * Feeds sample terminal answers, environments and window sizes to the code that works out what a
 * terminal can do, and checks what it concludes. Answers go through the key decoder, which hands
 * them on as replies, and TerminalFeatures gathers them one by one. The choosers then weigh these
 * against the environment or the window. The order of the queries matters too, since the answer to
 * the last one ends the wait.
 */
#include "host/terminal/terminal_features.h"

#include <gtest/gtest.h>

#include <map>

namespace graf::host {
namespace {

TEST(TerminalFeatures, AnswersAreReadGenerically) {
  const struct {
    std::string name;
    std::string answers;
    // A 4 among the device attributes means sixel. For mode 2026 an answer of 2 (reset) still
    // shows that the terminal knows the mode, while 0 says it does not.
    bool kitty, synchronized, truecolour, sixel;
  } cases[] = {
      {"tmux, built with sixel", "\x1b[?1;2;4c", false, false, false, true},
      {"a VT100", "\x1b[?1;2c", false, false, false, false},
      {"a sixel terminal", "\x1b[?63;1;2;4;6;9;15;22c", false, false, false, true},
      {"kitty flags, mode 2026 reset, RGB", "\x1b[?0u\x1b[?2026;2$y\x1bP1+r524742\x1b\\\x1b[?62c",
       true, true, true, false},
      {"mode 2026 unknown, RGB refused", "\x1b[?2026;0$y\x1bP0+r524742\x1b\\\x1b[?62;22c", false,
       false, false, false},
      {"a sixel limit", "\x1b[?2;0;1000;988S\x1b[?63;4c", false, false, false, true},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    TerminalFeatures features;
    for (const auto& in : decoder.feed(c.answers)) {
      ASSERT_EQ(in.kind, TerminalInput::Kind::kReply) << c.name;
      EXPECT_TRUE(features.take(in.reply)) << c.name;
    }
    // Each case's bytes end with a device attributes answer, so the wait must be over here.
    EXPECT_TRUE(features.answered) << c.name;
    EXPECT_EQ(features.kitty_keys, c.kitty) << c.name;
    EXPECT_EQ(features.synchronized, c.synchronized) << c.name;
    EXPECT_EQ(features.truecolour, c.truecolour) << c.name;
    EXPECT_EQ(features.sixel, c.sixel) << c.name;
    // The case is picked out by its name, so renaming it in the table breaks this check.
    EXPECT_EQ(features.graphics_limit.has_value(), c.name == "a sixel limit") << c.name;
  }
  // The device attributes come last, so that their answer ends the wait.
  const std::string queries = featureQueries();
  EXPECT_EQ(queries.substr(queries.size() - 3), "\x1b[c");
}

TEST(TerminalFeatures, ColourDepthFromTheEnvironmentAndTheAnswers) {
  using D = ColourDepth;
  const struct {
    std::map<std::string, std::string> env;
    bool confirmed;
    std::optional<D> forced;
    // What decides, strongest first: a forced depth, a NO_COLOR that is not empty, 24-bit colour
    // confirmed by the terminal or named by COLORTERM outside tmux, and then TERM.
    D depth;
  } cases[] = {
      {{{"COLORTERM", "truecolor"}, {"TERM", "xterm-256color"}}, false, {}, D::kTrueColour},
      {{{"COLORTERM", "24bit"}}, false, {}, D::kTrueColour},
      {{{"TERM", "xterm-256color"}}, false, {}, D::k256},
      {{{"TERM", "xterm"}}, false, {}, D::k16},
      {{{"TERM", "linux"}}, false, {}, D::k16},
      // tmux sets COLORTERM in every pane, whatever the terminal outside can do.
      {{{"COLORTERM", "truecolor"}, {"TMUX", "/tmp/s,1,0"}, {"TERM", "screen"}},
       false,
       {},
       D::k256},
      {{{"TMUX", "/tmp/s,1,0"}, {"TERM", "screen"}}, true, {}, D::kTrueColour},
      {{{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}}, true, {}, D::kNone},
      {{{"NO_COLOR", ""}, {"TERM", "xterm"}}, false, {}, D::k16},
      {{{"NO_COLOR", "1"}}, false, D::k256, D::k256},
      {{{"COLORTERM", "truecolor"}}, false, D::k16, D::k16},
  };
  for (const auto& c : cases) {
    TerminalFeatures features;
    features.truecolour = c.confirmed;
    // Null when unset and an empty string when set to nothing, as getenv has it; an empty NO_COLOR
    // must not turn colour off.
    const auto env = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(chooseColourDepth(env, features, c.forced), c.depth)
        << ::testing::PrintToString(c.env);
  }
  EXPECT_EQ(parseColourDepth("24bit"), D::kTrueColour);
  EXPECT_EQ(parseColourDepth("none"), D::kNone);
  EXPECT_EQ(parseColourDepth("8"), std::nullopt);
}

TEST(TerminalFeatures, TheLinuxConsoleGetsHalfBlocksOnly) {
  const auto term = [](const char* value) {
    // The pointer is captured by value because the returned lambda outlives the parameter.
    return [value](const char* name) -> const char* {
      return std::string_view(name) == "TERM" ? value : nullptr;
    };
  };
  EXPECT_EQ(blockElementsFor(term("linux")), BlockElements::kHalves);
  EXPECT_EQ(blockElementsFor(term("linux-16color")), BlockElements::kHalves);
  EXPECT_EQ(blockElementsFor(term("xterm-256color")), BlockElements::kEighths);
  EXPECT_EQ(blockElementsFor(term(nullptr)), BlockElements::kEighths);
}

TEST(TerminalFeatures, TheCellSizeFromTheAnswerTheWindowOrTheDefault) {
  const struct {
    std::string name;
    std::string answers;
    // The window's pixels divided by its cells give the fallback: 800 / 80 = 10 wide and 600 / 30
    // = 20 high. The terminal's own answer has the height first, so 13;6 is a 6x13 cell.
    int rows, columns, x_pixels, y_pixels;
    CellSize cell;
  } cases[] = {
      {"the terminal's answer", "\x1b[6;13;6t\x1b[?63;4c", 30, 80, 800, 600, {6, 13}},
      {"zeros answered: the window", "\x1b[6;0;0t\x1b[?63;4c", 30, 80, 800, 600, {10, 20}},
      {"no answer: the window", "\x1b[?63;4c", 30, 80, 800, 600, {10, 20}},
      {"nothing at all: 8x16", "\x1b[?63;4c", 30, 80, 0, 0, {8, 16}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    TerminalFeatures features;
    for (const auto& in : decoder.feed(c.answers)) EXPECT_TRUE(features.take(in.reply)) << c.name;
    EXPECT_EQ(chooseCellSize(features, c.rows, c.columns, c.x_pixels, c.y_pixels), c.cell)
        << c.name;
  }
  // Asked in the batch, before the device attributes.
  const std::string queries = featureQueries();
  // npos is the largest value, so a missing size query fails here too.
  EXPECT_LT(queries.find("\x1b[16t"), queries.find("\x1b[c"));
}

}  // namespace
}  // namespace graf::host

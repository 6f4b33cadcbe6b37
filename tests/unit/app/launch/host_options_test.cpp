/*
 * Checks how parseHostOptions turns an argument list into one of several results: a filled
 * HostOptions, or BadOptions, ShowHelp or ShowVersion. The tests are tables: a row holds the
 * arguments and the fields expected back, and a loop parses each row afresh, so rows do not affect
 * one another. The loops first settle which result came back and read the fields through the
 * pointer from std::get_if, which is null when the arguments were refused. Columns a row leaves
 * out take the defaults written in the table's struct.
 */
#include "app/launch/host_options.h"

#include <gtest/gtest.h>

namespace graf::app {
namespace {

TEST(HostOptions, AcceptsTheOptionsAndRefusesEverythingElse) {
  // A refused row still fills the later columns, but with zeros and empty strings that are not
  // compared, because the loop moves on before reaching them.
  const struct {
    std::vector<std::string> args;
    bool ok;
    bool headless;
    // 0 stands for no --scale given. It cannot be confused with a typed value, since the row with
    // "--scale", "0" is refused.
    int scale;
    std::string snapshot, wav;
  } cases[] = {
      {{}, true, false, 0, "", ""},
      {{"--headless"}, true, true, 0, "", ""},
      {{"--scale", "3"}, true, false, 3, "", ""},
      {{"--headless", "--snapshot", "a.png", "--wav", "b.wav"}, true, true, 0, "a.png", "b.wav"},
      {{"--scale"}, false, false, 0, "", ""},
      {{"--scale", "0"}, false, false, 0, "", ""},
      {{"--scale", "2x"}, false, false, 0, "", ""},
      {{"--snapshot"}, false, false, 0, "", ""},
      {{"--snapshot", ""}, false, false, 0, "", ""},
      {{"--frobnicate"}, false, false, 0, "", ""},
      {{"graf1.grf", "graf2.grf"}, false, false, 0, "", ""},
      {{"--dir"}, false, false, 0, "", ""},
      {{"--out", "pictures"}, false, false, 0, "", ""},
      {{"--render"}, false, false, 0, "", ""},
      {{"--window", "--scale", "2"}, true, false, 2, "", ""},
      {{"--window", "--headless"}, false, false, 0, "", ""},
      {{"--terminal", "--window"}, false, false, 0, "", ""},
      {{"--render", "a.grf", "--jobs"}, false, false, 0, "", ""},
      {{"--render", "a.grf", "--jobs", "0"}, false, false, 0, "", ""},
      {{"--render", "a.grf", "--jobs", "1025"}, false, false, 0, "", ""},
      {{"--render", "a.grf", "--jobs", "4x"}, false, false, 0, "", ""},
      {{"--headless", "--jobs", "4"}, false, false, 0, "", ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parseHostOptions(c.args);
    const auto* options = std::get_if<HostOptions>(&parsed);
    // ASSERT rather than EXPECT: when an accepted row comes back refused, the test stops here. The
    // arguments are printed because the rows have no names.
    ASSERT_EQ(options != nullptr, c.ok) << ::testing::PrintToString(c.args);
    if (!options) {
      // A refusal has to be BadOptions in particular; help or version coming back would also leave
      // the pointer null.
      EXPECT_TRUE(std::holds_alternative<BadOptions>(parsed));
      continue;
    }
    EXPECT_EQ(options->headless, c.headless);
    // The table has no window column, so the expectation comes from the first argument. An
    // accepted row must therefore put --window first, as "--window", "--scale", "2" does. The size
    // test guards the empty first row.
    EXPECT_EQ(options->window, c.args.size() > 0 && c.args[0] == "--window");
    EXPECT_EQ(options->scale, c.scale);
    EXPECT_EQ(options->snapshot_png, c.snapshot);
    EXPECT_EQ(options->wav, c.wav);
  }
  // Help is returned even though a valid option precedes it, so the caller gets ShowHelp and not a
  // HostOptions with headless set.
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parseHostOptions({"--headless", "--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parseHostOptions({"--version"})));
}

// A bare name is the graph to open, unless --render appears anywhere in the list: "a.grf",
// "--render", "--out", "pics", "b.grf" renders both graphs and leaves open_graph empty. After "--"
// a name may begin with a dash.
TEST(HostOptions, NamesTheStartDirectoryTheGraphToOpenAndTheGraphsToRender) {
  const struct {
    std::vector<std::string> args;
    std::string dir, open;
    std::vector<std::string> render;
    std::string out;
    // 0 means --jobs was not given. The rows with 1 and 1024 are the accepted ends of the range;
    // the first test refuses 0 and 1025.
    unsigned jobs = 0;
  } cases[] = {
      {{"--dir", "/tmp/g"}, "/tmp/g", "", {}, ""},
      {{"--headless", "a/demo.grf"}, "", "a/demo.grf", {}, ""},
      {{"--", "-odd.grf"}, "", "-odd.grf", {}, ""},
      {{"--render", "a.grf", "b.grf"}, "", "", {"a.grf", "b.grf"}, ""},
      {{"a.grf", "--render", "--out", "pics", "b.grf"}, "", "", {"a.grf", "b.grf"}, "pics"},
      {{"--render", "--jobs", "1", "a.grf"}, "", "", {"a.grf"}, "", 1},
      {{"--render", "a.grf", "--jobs", "1024"}, "", "", {"a.grf"}, "", 1024},
  };
  for (const auto& c : cases) {
    const auto parsed = parseHostOptions(c.args);
    const auto* options = std::get_if<HostOptions>(&parsed);
    ASSERT_NE(options, nullptr) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options->start_directory, c.dir);
    EXPECT_EQ(options->open_graph, c.open);
    // The flag needs no column of its own: --render without a graph is refused in the first test,
    // so an accepted render always has a non-empty list.
    EXPECT_EQ(options->render, !c.render.empty());
    EXPECT_EQ(options->render_graphs, c.render);
    EXPECT_EQ(options->render_out, c.out);
    EXPECT_EQ(options->render_jobs, c.jobs);
  }
}

}  // namespace
}  // namespace graf::app

namespace graf::app {
namespace {

// An option's value follows an equals sign here, and a value outside the known set refuses the
// whole list, as 8 colours or a "sideways" drawing does.
TEST(HostOptions, TerminalAndItsColours) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    std::string colours;
    // Plain --terminal must give the same drawing as --terminal=cells, so rows name a drawing only
    // when it differs.
    std::string drawing = "cells";
  } cases[] = {
      {{"--terminal"}, true, ""},
      {{"--terminal=cells"}, true, ""},
      {{"--terminal=auto", "--terminal-colors=16"}, true, "16", "auto"},
      {{"--terminal", "--terminal-colors=24bit"}, true, "24bit"},
      {{"--terminal", "--terminal-colors=none"}, true, "none"},
      {{"--terminal", "--terminal-colors=8"}, false, ""},
      {{"--terminal=pixels"}, true, "", "pixels"},
      {{"--terminal=sideways"}, false, ""},
      {{"--terminal=", "--headless"}, false, ""},
      {{"--terminal", "--headless"}, false, ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parseHostOptions(c.args);
    const auto* options = std::get_if<HostOptions>(&parsed);
    ASSERT_EQ(options != nullptr, c.ok) << ::testing::PrintToString(c.args);
    if (!options) continue;
    EXPECT_TRUE(options->terminal);
    EXPECT_EQ(options->terminal_colours, c.colours);
    EXPECT_EQ(options->terminal_drawing, c.drawing);
  }
}

// An empty charset or blocks string means the option was absent, so the choice is left open and
// not filled in by the parser.
TEST(HostOptions, TerminalCharsetAndBlocks) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    std::string charset, blocks;
  } cases[] = {
      {{"--terminal", "--terminal-charset=ascii"}, true, "ascii", ""},
      {{"--terminal", "--terminal-charset=utf8", "--terminal-blocks=halves"},
       true,
       "utf8",
       "halves"},
      {{"--terminal", "--terminal-blocks=cells"}, true, "", "cells"},
      {{"--terminal", "--terminal-blocks=eighths"}, true, "", "eighths"},
      {{"--terminal", "--terminal-charset=latin1"}, false, "", ""},
      {{"--terminal", "--terminal-blocks=quarters"}, false, "", ""},
  };
  for (const auto& c : cases) {
    const auto parsed = parseHostOptions(c.args);
    const auto* options = std::get_if<HostOptions>(&parsed);
    ASSERT_EQ(options != nullptr, c.ok) << ::testing::PrintToString(c.args);
    if (!options) continue;
    EXPECT_EQ(options->terminal_charset, c.charset);
    EXPECT_EQ(options->terminal_blocks, c.blocks);
  }
}

}  // namespace
}  // namespace graf::app

namespace graf::app {
namespace {

// Replaying alone turns headless on, while --window or --terminal beside it keeps it off.
// Recording does not change it: "--record", "s.keys" stays false, and the row with both options is
// headless because of the replay.
TEST(HostOptions, ASessionIsRecordedReplayedHeadlessOrWatchedAndShownAsAGif) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    bool headless = false;
    std::string record, replay, gif;
  } cases[] = {
      {{"--record", "s.keys"}, true, false, "s.keys"},
      {{"--replay", "s.keys"}, true, true, "", "s.keys"},
      {{"--replay", "s.keys", "--window"}, true, false, "", "s.keys"},
      {{"--terminal", "--replay", "s.keys", "--gif", "s.gif"}, true, false, "", "s.keys", "s.gif"},
      {{"--replay", "a.keys", "--record", "b.keys"}, true, true, "b.keys", "a.keys"},
      {{"--headless", "--gif", "s.gif"}, true, true, "", "", "s.gif"},
      {{"--record"}, false},
      {{"--replay", ""}, false},
      {{"--gif"}, false},
      {{"--render", "a.grf", "--gif", "s.gif"}, false},
      {{"--render", "a.grf", "--replay", "s.keys"}, false},
  };
  for (const auto& c : cases) {
    const auto parsed = parseHostOptions(c.args);
    const auto* options = std::get_if<HostOptions>(&parsed);
    ASSERT_EQ(options != nullptr, c.ok) << ::testing::PrintToString(c.args);
    if (!options) continue;
    // The arguments are printed here because headless is the field that depends on how options
    // combine, and a bare true or false would not tell which row failed.
    EXPECT_EQ(options->headless, c.headless) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options->record, c.record);
    EXPECT_EQ(options->replay, c.replay);
    EXPECT_EQ(options->gif, c.gif);
  }
}

}  // namespace
}  // namespace graf::app

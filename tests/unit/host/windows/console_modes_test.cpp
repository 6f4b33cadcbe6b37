/*
 * Checks that the console's input and output modes are switched for drawing and single-key
 * reading, and put back afterwards. A fake console holds both modes in memory and can refuse
 * chosen ones, so the tests compare its state before, during and after the life of a ConsoleModes.
 * take() answers with an empty string on success and with a reason otherwise.
 */
#include "host/windows/console_modes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace graf::host {
namespace {

// A console with the given modes that takes every mode `accepts` allows, and records
// what was set.
class FakeConsole final : public ConsoleModeCalls {
 public:
  // No value stands for a stream that is not a console: get() and set() then fail. The starting
  // input mode has on the four flags that take() must clear, so the check for them means
  // something.
  std::optional<unsigned long> input =
      ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_QUICK_EDIT_MODE;
  std::optional<unsigned long> output = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
  // The first argument is true for the output mode and false for the input mode, as in get() and
  // set().
  std::function<bool(bool output, unsigned long mode)> accepts = [](bool, unsigned long) {
    return true;
  };
  std::vector<std::pair<bool, unsigned long>> sets;

  bool get(bool out, unsigned long& mode) override {
    const auto& m = out ? output : input;
    if (!m) return false;
    mode = *m;
    return true;
  }
  bool set(bool out, unsigned long mode) override {
    // A refusal returns before anything is recorded or stored, so `sets` lists successful changes
    // and the old mode stays.
    if (!(out ? output : input) || !accepts(out, mode)) return false;
    sets.emplace_back(out, mode);
    (out ? output : input) = mode;
    return true;
  }
};

TEST(ConsoleModes, TakesSequencesAndSingleKeysAndGivesBothBackOnce) {
  FakeConsole console;
  const unsigned long input_before = *console.input, output_before = *console.output;
  {
    ConsoleModes modes(console);
    ASSERT_EQ(modes.take(), "");
    EXPECT_NE(*console.output & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
    EXPECT_NE(*console.output & DISABLE_NEWLINE_AUTO_RETURN, 0u);
    EXPECT_EQ(*console.input & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                                ENABLE_QUICK_EDIT_MODE),
              0u);
    EXPECT_NE(*console.input & ENABLE_WINDOW_INPUT, 0u);
    modes.restore();
    EXPECT_EQ(*console.input, input_before);
    EXPECT_EQ(*console.output, output_before);
    // Forgets the changes made so far, so what is left after the scope can come from the
    // destructor alone. It must set nothing after an explicit restore().
    console.sets.clear();
  }
  EXPECT_TRUE(console.sets.empty()) << "restored a second time at the end";
}

TEST(ConsoleModes, TheEndOfTheScopeRestores) {
  FakeConsole console;
  const unsigned long input_before = *console.input, output_before = *console.output;
  {
    ConsoleModes modes(console);
    ASSERT_EQ(modes.take(), "");
  }
  EXPECT_EQ(*console.input, input_before);
  EXPECT_EQ(*console.output, output_before);
}

TEST(ConsoleModes, AConsoleWithoutTheWrapSettingStillDraws) {
  FakeConsole console;
  // Refuses an output mode that contains the newline flag, so take() succeeds just when it settles
  // for a mode without it.
  console.accepts = [](bool out, unsigned long mode) {
    return !out || (mode & DISABLE_NEWLINE_AUTO_RETURN) == 0;
  };
  ConsoleModes modes(console);
  EXPECT_EQ(modes.take(), "");
  EXPECT_NE(*console.output & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
}

TEST(ConsoleModes, RefusalsSayWhyAndLeaveTheConsoleAsItWas) {
  const struct {
    const char* name;
    bool no_input, no_output;
    // Null keeps the fake's default, which accepts each mode.
    std::function<bool(bool, unsigned long)> accepts;
    const char* why;
  } cases[] = {
      {"input a pipe", true, false, nullptr, "standard input is not a console"},
      {"output a file", false, true, nullptr, "standard output is not a console"},
      {"an older console", false, false,
       [](bool out, unsigned long mode) {
         return !out || (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0;
       },
       "the console does not take virtual-terminal sequences"},
      {"input refused", false, false, [](bool out, unsigned long) { return out; },
       "the console's input cannot be read key by key"},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    if (c.no_input) console.input.reset();
    if (c.no_output) console.output.reset();
    if (c.accepts) console.accepts = c.accepts;
    // Copies the optionals themselves, so a missing stream can be compared too.
    const auto input_before = console.input, output_before = console.output;
    {
      ConsoleModes modes(console);
      EXPECT_EQ(modes.take(), c.why) << c.name;
      EXPECT_FALSE(modes.taken()) << c.name;
    }
    // Compared after the scope, so a change made before the refusal must have been undone by then,
    // for example an output mode set before the input was refused.
    EXPECT_EQ(console.input, input_before) << c.name;
    EXPECT_EQ(console.output, output_before) << c.name;
  }
}

}  // namespace
}  // namespace graf::host

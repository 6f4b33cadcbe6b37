/*
 * Checks the state that records an error, decides whether the trap takes it, and words the report
 * of an untrapped one. SetErrorTrap arms the trap, take() stores the number and says whether it
 * was trapped, and clear() undoes both.
 */
#include "console/errors/error_state.h"

#include <gtest/gtest.h>

namespace graf::console {
namespace {

TEST(ErrorState, TrapTakesOnlyNumberedErrorsWhileNoneIsHandled) {
  const struct {
    bool trap;
    bool handling;
    int number;
    bool taken;
  } cases[] = {
      {true, false, 53, true},   {true, false, 1, true},  {true, false, 255, true},
      {true, false, 256, false}, {true, false, 0, false}, {false, false, 53, false},
      {true, true, 53, false},
  };
  // A refused error is still recorded: 256 is not taken, yet ErrorNumber gives 256. Where handling
  // is set, an earlier take(5) has already used the trap, so 53 is refused and the handling goes
  // on.
  for (const auto& c : cases) {
    ErrorState e;
    e.SetErrorTrap(c.trap);
    if (c.handling) e.take(5, {});
    EXPECT_EQ(e.take(c.number, {0x1001, 2}), c.taken) << c.number;
    EXPECT_EQ(e.ErrorNumber(), c.number);
    EXPECT_EQ(e.handling(), c.taken || c.handling);
  }
}

TEST(ErrorState, ResetRemovesTheTrapSoTheNextErrorIsUntrapped) {
  ErrorState e;
  e.SetErrorTrap(true);
  EXPECT_TRUE(e.take(11, {}));
  e.clear();
  EXPECT_FALSE(e.handling());
  EXPECT_EQ(e.ErrorNumber(), 0);
  EXPECT_FALSE(e.take(53, {})) << "between the reset and the next trap";
  e.clear();
  e.SetErrorTrap(true);
  EXPECT_TRUE(e.take(53, {})) << "after the trap is set again";
}

TEST(ErrorState, ReportNamesTheMessageTheModuleAndThePlace) {
  // Segment and offset are printed as four upper-case hex digits, so 0x00AB becomes 00AB.
  EXPECT_EQ(untrappedReport(53, {0x1007, 0x00AB}),
            "File not found in line No line number in module BARGRAPH at address 1007:00AB");
  EXPECT_EQ(untrappedReport(200, {}),
            "Unprintable error in line No line number in module BARGRAPH at address 0000:0000");
}

TEST(ErrorState, EndByTheMenuForgetsTheErrorAndBreakKeepsIt) {
  ErrorState e;
  e.take(53, {});
  // No trap was set, so handling() turns true here through beginEnd and not through take().
  e.beginEnd(true);
  EXPECT_EQ(e.ErrorNumber(), 53);
  EXPECT_TRUE(e.handling());
  e.beginEnd(false);
  EXPECT_EQ(e.ErrorNumber(), 0);
}

}  // namespace
}  // namespace graf::console

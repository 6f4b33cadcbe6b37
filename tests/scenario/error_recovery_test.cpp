/*
 * Drives whole runs of the program through errors, breaks, pauses, closed windows and end signals,
 * and checks the screen, the output and the exit status. Scripts are queued on a ProgramRun:
 * thenType supplies keys and thenDo runs a callback at a wait of the program, when the screen
 * stands still and can be read. Nothing happens until run() plays the script, so callbacks store
 * what they see in locals that are checked after it returns. A first error leads to the handler's
 * message and a restart after a key, while a second one inside the handler ends the program with a
 * report.
 */
#include <gtest/gtest.h>

#include "support/program_run.h"

namespace graf {
namespace {

using testing::cellColour;
using testing::ProgramRun;
using testing::rowTrimmed;

const std::string kMessage1 =
    "Doslo k chybe! Pravdepodobne jste se pokusil nacist graf, ktery neexistuje.";
const std::string kMessage2 = "Stiskni klavesu a program bude znovu spusten.";
// The 20 leading blanks are part of the expected text, because rowTrimmed leaves them in place.
const std::string kBannerMiddle = std::string(20, ' ') + "\xBA WELCOME TO PORVANEK MERIDOTAK \xBA";

// A copy of the handler's screen, taken in a callback because the restart draws over it; a colour
// of -1 means that nothing was read.
struct HandlerSeen {
  std::vector<std::string> rows;
  int colour_row1 = -1, colour_row2 = -1;
  std::size_t bells = 0;
};

// Call this while the program waits at the handler's message. The bells are counted over the whole
// output so far, not since the last failure, and show there only when the output is not a console.
HandlerSeen lookAtHandler(ProgramRun& r) {
  HandlerSeen seen;
  seen.rows = testing::screenRows(r.h.screen());
  seen.colour_row1 = cellColour(r.h.screen(), 1, 1);
  seen.colour_row2 = cellColour(r.h.screen(), 2, 1);
  seen.bells = static_cast<std::size_t>(
      std::count(r.h.streams.output().begin(), r.h.streams.output().end(), '\a'));
  return seen;
}

void expectHandlerScreen(const HandlerSeen& seen, int colour) {
  EXPECT_EQ(seen.rows[0], kMessage1);
  EXPECT_EQ(seen.rows[1], kMessage2);
  // All rows below the message must be blank, so text left over from a chart or a menu fails here.
  for (std::size_t row = 2; row < seen.rows.size(); ++row) EXPECT_EQ(seen.rows[row], "") << row;
  EXPECT_EQ(seen.colour_row1, colour);
  EXPECT_EQ(seen.colour_row2, colour);
}

TEST(ErrorRecovery, LoadingAMissingGraphRestartsTheProgramEachTime) {
  ProgramRun r;
  r.h.streams.setOutputIsConsole(false);  // each bell then shows as byte 7
  std::vector<HandlerSeen> handlers;
  std::vector<std::string> banners;
  for (int round = 0; round < 3; ++round) {
    r.thenType("x2\rnothere\r")
        .thenDo([&](auto& k) {
          handlers.push_back(lookAtHandler(r));
          k.type("k");
        })
        .thenDo([&](auto&) { banners.push_back(rowTrimmed(r.h.screen(), 2)); });
  }
  // Menu choice 3 ends the program normally, which is where the status 0 comes from.
  r.thenType("x3\r");
  EXPECT_EQ(r.run(), 0);
  ASSERT_EQ(handlers.size(), 3u);
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    expectHandlerScreen(handlers[i], 4);
    // The output is never cleared between rounds, so the counts run 1, 2, 3.
    EXPECT_EQ(handlers[i].bells, i + 1) << "one bell per failure";
    EXPECT_EQ(banners[i], kBannerMiddle) << "the banner returns after the key";
  }
}

// The bell is the console's: neither the restart's reset nor the end cuts it short,
// even when the key that restarts comes at once (a script, a quick hand).
TEST(ErrorRecovery, TheBellSoundsWholeThroughTheRestartAndTheEnd) {
  // The recorded tones carry timer divisors, not frequencies, so the bell is recognised by the
  // clock rate divided by its pitch, and other tones are skipped.
  const std::uint32_t bell_divisor = host::kTimerClockHz / console::TunePlayer::kBellHz;
  // The first input goes on after the failure with enough blanks to outlast the discarding of
  // early keys, so the restart follows at once; the second stops at the failure, so the end of
  // input follows the bell.
  for (const std::string& input :
       {std::string(31, ' ') + "2\rnosuch\r" + std::string(30, ' ') + "x",
        std::string(31, ' ') + "2\rnosuch\r"}) {
    ProgramRun r(input);
    EXPECT_EQ(r.run(), 0);
    int bells = 0;
    for (const auto& tone : r.h.tone.tones()) {
      if (tone.divisor != bell_divisor) continue;
      ++bells;
      EXPECT_EQ(tone.ticks, console::TunePlayer::kBellTicks);
    }
    EXPECT_EQ(bells, 1) << input.size();
  }
}

// SIGINT, SIGTERM and SIGHUP end the program the way a closed window does, with the
// status a shell expects of a program a signal ended; what was saved is complete.
TEST(ErrorRecovery, AnEndSignalEndsThroughTheNormalEndingWithItsStatus) {
  const struct {
    int signal_number;
    int status;
  } cases[] = {{2, 130}, {15, 143}, {1, 129}};
  for (const auto& c : cases) {
    ProgramRun r;
    // The k leaves the chart's wait, a answers the save question and demo is the name. The signal
    // comes at the next wait, when the save is already closed.
    r.thenType("x1\r1\rjedna\r10\r").thenType("ka\rdemo\r").thenDo([&](auto& k) {
      k.deliverEndSignal(c.signal_number);
    });
    EXPECT_EQ(r.run(), c.status);
    EXPECT_EQ(r.h.files.files["C:\\DEMO.GRF"], " 1 \r\njedna\r\n 10 \r\n");
    EXPECT_EQ(r.h.files.openHandles(), 0u);
  }
}

// The handler sets no colour of its own, so the colour shows how far the program had got: a count
// of 0 fails while 4 is still in force, but 1e10 in the first of ten columns fails after the chart
// has changed to 7.
TEST(ErrorRecovery, MessageTakesTheColourInForceWhenTheFailureHappened) {
  const struct {
    std::string name;
    std::string keys;
    int colour;
  } cases[] = {
      {"no columns: fails before the chart sets its colour", "x1\r0\r", 4},
      {"value too wide in column 1: fails while drawing",
       "x1\r10\r" + std::string("t\r") + "t\rt\rt\rt\rt\rt\rt\rt\rt\r" +
           "1e10\r1\r1\r1\r1\r1\r1\r1\r1\r1\r",
       7},
  };
  for (const auto& c : cases) {
    ProgramRun r;
    HandlerSeen seen;
    r.thenType(c.keys).thenDo([&](auto& k) {
      seen = lookAtHandler(r);
      k.closeWindow();
    });
    r.run();
    expectHandlerScreen(seen, c.colour);
  }
}

TEST(ErrorRecovery, KeysTypedBeforeTheMessageAreDiscarded) {
  ProgramRun r;
  bool waited_at_message = false;
  // 30 keys after the failing count are thrown away; the handler still waits.
  r.thenType("x1\r0\r" + std::string(30, 'k')).thenDo([&](auto& k) {
    // Had one of the 30 keys reached the handler, the program would have restarted and row 1 would
    // no longer hold the message.
    waited_at_message = rowTrimmed(r.h.screen(), 1) == kMessage1;
    k.closeWindow();
  });
  r.run();
  EXPECT_TRUE(waited_at_message);
}

struct BreakCase {
  std::string name;
  std::string keys_before;  // typed first; the break comes at the next wait after them
  int row, column;          // where "*Break*" must start
};

TEST(ErrorRecovery, BreakWritesItsMarkWhereTheCursorWasThenPromptsAndEndsWithZero) {
  const BreakCase cases[] = {
      {"at the banner's key wait", "", 4, 1},
      {"at the menu prompt", "x", 4, 3},
      {"inside the line editor", "xab", 4, 5},
      // The chart leaves the cursor on row 29; the prompt's line end scrolls the mark up.
      {"during the chart's wait", "x1\r1\rt\r5\r", 28, 1},
      {"during the handler's wait", "x1\r0\r", 3, 1},
  };
  for (const auto& c : cases) {
    ProgramRun r;
    std::string mark_row, prompt_row;
    if (!c.keys_before.empty()) r.thenType(c.keys_before);
    // The first callback breaks at the wait reached by the keys before it; the second runs at the
    // closing prompt, when both the mark and the prompt are on the screen.
    r.thenDo([](auto& k) { k.pressBreak(); }).thenDo([&](auto& k) {
      mark_row = testing::rowText(r.h.screen(), c.row);
      prompt_row = rowTrimmed(r.h.screen(), c.row + 1);
      k.type("k");
    });
    EXPECT_EQ(r.run(), 0) << c.name;
    // Columns count from 1 and substr from 0. After "xab" the cursor is two past the menu prompt's
    // column 3, so the mark starts at column 5, index 4.
    EXPECT_EQ(mark_row.substr(static_cast<std::size_t>(c.column - 1), 7), "*Break*") << c.name;
    EXPECT_EQ(prompt_row, "Hit any key to return to system") << c.name;
    EXPECT_FALSE(r.h.display.isOpen()) << c.name;
  }
}

TEST(ErrorRecovery, PauseHoldsAtTheNextCheckUntilPressedAgain) {
  ProgramRun r;
  // Starts as true so that the test fails if the callback that clears it never runs.
  bool menu_while_paused = true;
  r.thenDo([&](auto& k) {
     k.pressPause();
     k.type("x");
   })
      .thenDo([&](auto&) {
        // Still paused at the banner: the key has not been taken.
        menu_while_paused = rowTrimmed(r.h.screen(), 2) != kBannerMiddle;
      })
      .thenDo([](auto& k) { k.pressPause(); })
      .thenType("3\r");
  // The x typed during the pause must be kept, not dropped: after the second press it leaves the
  // banner, and the 3 then ends the program from the menu.
  EXPECT_EQ(r.run(), 0);
  EXPECT_FALSE(menu_while_paused);
}

// Both keys toggle: presses that come together between two checks cancel in pairs.
TEST(ErrorRecovery, PauseAndPrinterEchoActOnAnOddNumberOfPresses) {
  for (int presses = 1; presses <= 4; ++presses) {
    SCOPED_TRACE(::testing::Message() << presses << " presses");
    ProgramRun paused;
    bool held = false;
    paused
        .thenDo([&](auto& k) {
          for (int i = 0; i < presses; ++i) k.pressPause();
          // This key is the probe: it gets past the banner only if the presses before it cancelled
          // out.
          k.type("x");
        })
        .thenDo([&](auto& k) {
          held = rowTrimmed(paused.h.screen(), 2) == kBannerMiddle;  // the key not yet taken
          k.closeWindow();
        });
    paused.run();
    EXPECT_EQ(held, presses % 2 == 1) << "pause";

    ProgramRun echoed;
    echoed
        .thenDo([&](auto& k) {
          for (int i = 0; i < presses; ++i) k.pressPrinterEcho();
          k.type("x");
        })
        .thenDo([](auto& k) { k.closeWindow(); });
    echoed.run();
    // The menu is drawn after the x, so its text reaches the printer file only while the echo is
    // on. If nothing was printed, the lookup yields an empty text and the search finds nothing.
    const bool printed_menu =
        echoed.h.files.files["C:\\LPT1.PRN"].find("Novy graf") != std::string::npos;
    EXPECT_EQ(printed_menu, presses % 2 == 1) << "printer echo";
  }
}

// A program that ignored the close would wait for ever; the scripted keys give up on it.
TEST(ErrorRecovery, ClosingTheWindowEndsTheProgramWhereverItWaits) {
  const struct {
    std::string name;
    std::string keys_before;
    bool paused;
  } cases[] = {
      {"at the banner's key wait", "", false},
      {"at the menu prompt", "x", false},
      {"during the chart's wait", "x1\r1\rt\r5\r", false},
      {"during the handler's wait", "x1\r0\r", false},
      {"while paused", "x", true},
  };
  for (const auto& c : cases) {
    ProgramRun r;
    int waits_at_close = -1;
    if (!c.keys_before.empty()) r.thenType(c.keys_before);
    if (c.paused) r.thenDo([](auto& k) { k.pressPause(); });
    r.thenDo([&](auto& k) {
      // Read just before the close, so that any later wait for a key makes the count differ after
      // the run.
      waits_at_close = k.waits();
      k.closeWindow();
    });
    int status = -1;
    // If the scripted keys give up, the exception is caught here under the name of the case, and
    // the remaining cases still run.
    EXPECT_NO_THROW(status = r.run()) << c.name;
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(r.h.keys.waits(), waits_at_close) << c.name << ": no wait after the close";
    EXPECT_FALSE(r.h.display.isOpen()) << c.name;
  }
}

TEST(ErrorRecovery, BreakDuringAPauseEndsTheProgram) {
  ProgramRun r;
  std::string prompt_row;
  r.thenDo([](auto& k) { k.pressPause(); })
      .thenDo([](auto& k) { k.pressBreak(); })
      .thenDo([&](auto& k) {
        // The break comes at the banner's wait, where its mark stands on row 4, so the prompt is
        // on row 5.
        prompt_row = rowTrimmed(r.h.screen(), 5);
        k.type("k");
      });
  EXPECT_EQ(r.run(), 0);
  EXPECT_EQ(prompt_row, "Hit any key to return to system");
}

}  // namespace
}  // namespace graf

namespace graf {
namespace {

// A failed load leaves file 2 open; closing it in the handler's restart fails again.
ProgramRun& failTwice(ProgramRun& r) {
  // The file promises 3 columns but holds one text and one value, so the load runs out of data.
  r.h.files.files["C:\\SHORT.GRF"] = " 3 \r\nA\r\n 1 \r\n";
  r.thenType("x2\rshort\r").thenDo([&r](auto& k) {
    // Set only at the handler's wait, so the first error is the short file's and the failing close
    // comes in the restart that k begins.
    r.h.files.close_error = 70;
    k.type("k");
  });
  return r;
}

TEST(ErrorRecovery, SecondErrorInsideTheHandlerEndsWithTheReport) {
  ProgramRun r;
  r.h.streams.setOutputIsConsole(false);
  failTwice(r);
  EXPECT_EQ(r.run(), 1);
  // The handler's bell, then the report of the error of its restart; no key prompt.
  EXPECT_EQ(r.h.streams.output(),
            "\a\r\nPermission denied in line No line number in module BARGRAPH at address "
            "1008:0024\r\n");
  // The first wait takes the keys of the load, the second is the handler's.
  EXPECT_EQ(r.h.keys.waits(), 2) << "nothing waited for a key after the report";
}

TEST(ErrorRecovery, UntrappedReportOnTheConsoleIsDrawnCopiedAndPrompted) {
  ProgramRun r;
  failTwice(r);
  std::string report_row, prompt_row;
  r.thenDo([&](auto& k) {
    // The report fills row 4 exactly; a blank row, then the prompt.
    report_row = rowTrimmed(r.h.screen(), 4);
    // The report is 80 characters long, a full row, so the cursor is already on row 5 when its
    // line end comes, and that row stays blank.
    prompt_row = rowTrimmed(r.h.screen(), 6);
    k.type("k");
  });
  EXPECT_EQ(r.run(), 1);
  EXPECT_EQ(report_row.rfind("Permission denied in line No line number in module BARGRAPH", 0), 0u)
      << report_row;
  EXPECT_EQ(prompt_row, "Hit any key to return to system");
  // On a console the report also goes to standard error, where it outlasts the closed display.
  EXPECT_NE(r.h.streams.error().find("Permission denied in line"), std::string::npos);
}

TEST(ErrorRecovery, AfterARestartTheNextErrorReachesTheHandlerAgain) {
  ProgramRun r;
  int handled = 0;
  for (int round = 0; round < 2; ++round) {
    r.thenType("x1\r0\r").thenDo([&](auto& k) {
      handled += rowTrimmed(r.h.screen(), 1) == kMessage1;
      // The restart has to leave the handling state: if it stayed set, the second round's failure
      // would count as an error inside the handler and end the program with the report.
      EXPECT_TRUE(r.h.console->errors().handling());
      k.type("k");
    });
  }
  r.thenType("x3\r");
  EXPECT_EQ(r.run(), 0);
  EXPECT_EQ(handled, 2);
}

TEST(ErrorRecovery, PrinterEchoCopiesScreenTextToTheFirstPrinter) {
  ProgramRun r;
  r.thenDo([](auto& k) {
     k.pressPrinterEcho();
     k.type("x");
   }).thenDo([](auto& k) {
    // The echo is switched off ahead of the answer in the same callback, so the menu drawn after
    // the x is printed but the 3 is not.
    k.pressPrinterEcho();
    k.type("3\r");
  });
  EXPECT_EQ(r.run(), 0);
  const std::string& printed = r.h.files.files["C:\\LPT1.PRN"];
  EXPECT_NE(printed.find("1............Novy graf"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("3\r"), std::string::npos) << "the echo stopped before the answer";
}

}  // namespace
}  // namespace graf

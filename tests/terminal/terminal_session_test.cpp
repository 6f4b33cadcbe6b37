// graf --terminal run on a pseudo-terminal of its own, played by the model terminal: what
// the locale, TERM, the width probe, a small terminal, a paste, the editor's cursor and a
// piped standard output make of the bytes it sends.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "terminal/pty_run.h"

namespace graf::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own, in which graf runs and saves its graphs. A test starts
// graf through options(), sets the model terminal's traits, waits for text to appear, types keys,
// and then judges the model's screen, its counters or the raw bytes. Waiting on visible output
// before typing matters, since graf discards keys that come at the wrong moment.
class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/graf-session-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  // Runs after the test body's locals are gone, so the PtyRun has been destroyed before its
  // directory is.
  void TearDown() override { fs::remove_all(dir_); }

  // The default of 30 rows and 80 columns is the smallest window graf draws in, the "80x30" of its
  // own message. The binary goes in front as the first argument.
  PtyOptions options(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                     int rows = 30, int columns = 80) {
    args.insert(args.begin(), GRAF_BINARY);
    return {std::move(args), std::move(env), rows, columns, dir_.string()};
  }
  // Menu choice 3 from the menu: the normal end.
  static void endFromMenu(PtyRun& run) {
    run.type("3\r");
    // A run that has not ended in time has no status, which also differs from 0. The ASSERT leaves
    // this helper alone; the calling test carries on with its next line.
    ASSERT_EQ(run.waitForExit(), 0) << run.terminal().text();
  }

  fs::path dir_;
};

// Rows count from 1 and are compared whole, so a stray character beside the frame fails too. The
// frame is 33 characters wide behind 20 blanks.
TEST_F(TerminalSession, AnEightBitLocaleGetsAsciiOnlyAndIsToldSo) {
  PtyRun run(options({"--terminal"}, {{"LANG", "C"}}));
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  const std::string frame = "+-------------------------------+";
  EXPECT_EQ(run.terminal().row(1), std::string(20, ' ') + frame) << run.terminal().text();
  EXPECT_EQ(run.terminal().row(2), std::string(20, ' ') + "| WELCOME TO PORVANEK MERIDOTAK |");
  ASSERT_TRUE(run.pastBanner());
  endFromMenu(run);
  EXPECT_EQ(run.terminal().counts().above_7f, 0);
  // Looked for after the exit, when the alternate screen is gone and the note stands on the
  // ordinary one.
  EXPECT_NE(run.terminal().text().find("is not UTF-8"), std::string::npos) << run.terminal().text();
}

// The same C locale as above, but the option names the charset: real box-drawing characters
// appear, and the note about the locale is not printed.
TEST_F(TerminalSession, TheLocaleCanBeOverruled) {
  PtyRun run(options({"--terminal", "--terminal-charset=utf8"}, {{"LANG", "C"}}));
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  EXPECT_NE(run.terminal().row(1).find("╔═══"), std::string::npos) << run.terminal().text();
  ASSERT_TRUE(run.pastBanner());
  endFromMenu(run);
  EXPECT_EQ(run.terminal().text().find("is not UTF-8"), std::string::npos);
}

TEST_F(TerminalSession, ATerminalThatDrawsBoxDrawingWideGetsSingleWidthForms) {
  PtyRun run(options({"--terminal"}));
  // Set before the first wait, as graf asks about the width while starting up.
  run.terminal().wide_ambiguous = true;
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  EXPECT_EQ(run.terminal().row(1), std::string(20, ' ') + "+-------------------------------+")
      << run.terminal().text();
  ASSERT_TRUE(run.pastBanner());
  // One character in UTF-8's three-byte range makes 3 bytes, so a single frame character sent
  // later would raise the count.
  endFromMenu(run);
  // The probe's own character alone.
  EXPECT_EQ(run.terminal().counts().above_7f, 3);
  EXPECT_NE(run.terminal().text().find("two cells wide"), std::string::npos);
}

TEST_F(TerminalSession, OnAWideDrawingTerminalUtf8CanStillBeAskedFor) {
  // As the note after the restore recommends.
  PtyRun run(options({"--terminal", "--terminal-charset=utf8"}));
  // The probe would again find wide characters, but an explicit charset decides over what it
  // finds.
  run.terminal().wide_ambiguous = true;
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  EXPECT_NE(run.terminal().row(1).find("╔"), std::string::npos) << run.terminal().text();
  ASSERT_TRUE(run.pastBanner());
  endFromMenu(run);
}

// The raw bytes are examined instead of the screen, because an escape sequence the model carried
// out would leave no trace in its text. Counting line feeds works whether or not the
// pseudo-terminal puts a carriage return before each.
TEST_F(TerminalSession, ADumbTerminalIsRefusedInOneLineWithoutEscapes) {
  PtyRun run(options({"--terminal"}, {{"TERM", "dumb"}}));
  EXPECT_EQ(run.waitForExit(), 1);
  const std::string& bytes = run.terminal().bytes();
  EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << bytes;
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1) << bytes;
  EXPECT_NE(bytes.find("TERM=dumb"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("Illegal function call"), std::string::npos) << bytes;
}

TEST_F(TerminalSession, AVt100GetsReverseVideoBarsAndNoColourOrAlternateScreen) {
  PtyRun run(options({"--terminal"}, {{"TERM", "vt100"}}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  // Menu choice 1, one column, its label "jedna" and its value 10. The label appears while it is
  // typed, so the reversed cell is what tells that the chart is drawn.
  run.type("1\r1\rjedna\r10\r");
  ASSERT_TRUE(run.waitForText("jedna")) << run.terminal().text();
  // The one bar fills the plot's middle: row 15, column 40 is inside it.
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().reverseAt(15, 40); }))
      << run.terminal().text();
  run.type("x");
  ASSERT_TRUE(run.waitForText("Chces graf ulozit"));
  run.type("n\r");
  ASSERT_TRUE(run.waitForText("WELCOME"));
  ASSERT_TRUE(run.pastBanner());
  endFromMenu(run);
  EXPECT_EQ(run.terminal().counts().colour_commands, 0);
  // The sequence that switches to the alternate screen, which this entry does not offer.
  EXPECT_EQ(run.terminal().bytes().find("\x1b[?1049h"), std::string::npos);
  // What was drawn is cleared at the end, as there is no screen to go back to.
  EXPECT_EQ(run.terminal().text().find("jedna"), std::string::npos) << run.terminal().text();
}

TEST_F(TerminalSession, KeysTypedWhileTheScreenIsTooSmallAreHeldAndDiscardedWithOneBeep) {
  PtyRun run(options({"--terminal"}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  run.resize(20, 60);
  ASSERT_TRUE(run.waitForText("graf needs a terminal of 80x30")) << run.terminal().text();
  // A one-column graph and its save, typed blind.
  run.type("1\r1\rblind\r5\rxa\rblind\r");
  // A condition that never holds makes this a plain half-second pause. Held keys leave no visible
  // sign to wait for, and the window must not grow back before graf has had time to read them.
  run.waitUntil([] { return false; }, 0.5);
  const long bells = run.terminal().counts().bells;
  run.resize(30, 80);
  ASSERT_TRUE(run.waitForText("Novy graf")) << run.terminal().text();
  // The baseline was taken while the window was still small, so the one beep counted here is that
  // of the return to full size.
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().counts().bells == bells + 1; }));
  // Had the keys been kept, they would have made a graph of one column, value 5, and saved it as
  // "blind".
  EXPECT_FALSE(fs::exists(dir_ / "blind.grf"));
  EXPECT_EQ(run.terminal().text().find("Pocet sloupcu"), std::string::npos);
  endFromMenu(run);
  // Asked again after the exit, in case keys were acted on late.
  EXPECT_FALSE(fs::exists(dir_ / "blind.grf"));
}

// F12 is exempt from the discarding that other keys meet in a small window. Its effect shows once
// there is room to draw: the closing prompt is up without another key typed.
TEST_F(TerminalSession, TheBreakStillActsWhileTheScreenIsTooSmall) {
  PtyRun run(options({"--terminal"}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  run.resize(20, 60);
  ASSERT_TRUE(run.waitForText("graf needs a terminal of 80x30")) << run.terminal().text();
  run.type("\x1b[24~");  // F12
  run.waitUntil([] { return false; }, 0.5);
  run.resize(30, 80);
  ASSERT_TRUE(run.waitForText("Hit any key to return to system")) << run.terminal().text();
  run.type("x");
  EXPECT_EQ(run.waitForExit(), 0);
}

// č, which code page 437 lacks, is typed and saved as c; a character with no letter at all
// (the euro sign) is refused with one beep.
TEST_F(TerminalSession, ALetterTheCodePageLacksIsSavedAsItsBaseLetter) {
  PtyRun run(options({"--terminal"}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  // The literal is split because the "e" after \x8D is itself a hex digit and would be taken into
  // the escape. C4 8D is č in UTF-8.
  run.type(
      "1\r1\rPo\xC4\x8D"
      "et\r");
  ASSERT_TRUE(run.waitForText("s textem Pocet")) << run.terminal().text();
  const long bells = run.terminal().counts().bells;
  // E2 82 AC, the euro sign. The baseline is read just before it, so that the single beep belongs
  // to this character and the č is shown to have been taken without one.
  run.type("\xE2\x82\xAC");
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().counts().bells == bells + 1; }))
      << run.terminal().text();
  run.type("5\r");
  // The chart throws away keys typed before it is drawn: Enter until the question comes
  // (an Enter too many only asks it again).
  ASSERT_TRUE(run.waitUntil([&] {
    // The condition types as it checks: each round sends another Enter.
    run.type("\r");
    return run.terminal().text().find("Chces graf ulozit") != std::string::npos;
  })) << run.terminal().text();
  run.type("a\r");
  ASSERT_TRUE(run.waitForText("Vloz jmeno")) << run.terminal().text();
  run.type("cesky\r");
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  std::ifstream saved(dir_ / "cesky.grf", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(saved), {});
  // The column count, then the label and value, each ended by CR LF, with a blank on either side
  // of the numbers. "Pocet" with a plain c is the substitution reaching the file, and no trace of
  // the euro sign is left.
  EXPECT_EQ(bytes, " 1 \r\nPocet\r\n 5 \r\n");
  endFromMenu(run);
}

// The state letter of a process in /proc: 'T' when stopped.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text(std::istreambuf_iterator<char>(stat), {});
  // The command name stands in parentheses and may contain blanks or parentheses of its own, so
  // the last closing one is sought. In "123 (graf) T 1" the state is two characters after it. A
  // process that is gone gives an empty text and so '?'.
  const std::size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? '?' : text[paren + 2];
}

TEST_F(TerminalSession, KeysTypedWhileStoppedAreDiscardedWithOneBeep) {
  PtyRun run(options({"--terminal"}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  ::kill(run.pid(), SIGSTOP);
  // The stop takes effect some time after kill returns. Typing sooner could let graf read the keys
  // while still running, and the test would then prove nothing.
  ASSERT_TRUE(run.waitUntil([&] { return processState(run.pid()) == 'T'; }));
  run.type("1\r");
  // Read while graf is stopped and cannot beep, so the count cannot yet include the beep expected
  // after it goes on.
  const long bells = run.terminal().counts().bells;
  ::kill(run.pid(), SIGCONT);
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().counts().bells == bells + 1; }))
      << run.terminal().text();
  // The prompt that menu choice 1 would have brought.
  EXPECT_EQ(run.terminal().text().find("Pocet sloupcu"), std::string::npos);
  endFromMenu(run);
}

TEST_F(TerminalSession, APasteOfThreeLinesTypesTheFirstAndBeepsOnce) {
  PtyRun run(options({"--terminal"}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  EXPECT_TRUE(run.terminal().bracketedPaste());
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Pocet sloupcu?"));
  const long bells = run.terminal().counts().bells;
  // ESC[200~ and ESC[201~ are the marks a terminal puts around a paste. Of "3", "4" and "5" the
  // first alone is typed, and the beep stands for the lines dropped.
  run.type("\x1b[200~3\r4\r5\x1b[201~");
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().counts().bells == bells + 1; }))
      << run.terminal().text();
  ASSERT_TRUE(run.waitForText("Pocet sloupcu? 3")) << run.terminal().text();
  // The line end inside the paste did not act as Enter, or the next question would be up; the
  // Enter typed below brings it.
  EXPECT_EQ(run.terminal().text().find("Vloz"), std::string::npos) << run.terminal().text();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Vloz text sloupce cislo 1")) << run.terminal().text();
  run.type("\x1b[24~");  // F12: the break
  ASSERT_TRUE(run.waitForText("Hit any key"));
  run.type("x");
  EXPECT_EQ(run.waitForExit(), 0);
  // The mode was on at the start of the test and has to be off for whatever uses the terminal
  // next.
  EXPECT_FALSE(run.terminal().bracketedPaste());
}

// One line end at the close of a paste is no second line and costs no beep. It is not typed
// either: the text just stands at the prompt. The 255-character case sits right at the limit, with
// nothing cut off.
TEST_F(TerminalSession, APasteOfOneWholeLineTypesItWithoutABeep) {
  const std::string longest(255, 'w');
  const struct {
    std::string name, pasted, typed;
  } cases[] = {
      {"ended by a bare line feed", "abc\n", "abc"},
      {"ended by CR LF", "abc\r\n", "abc"},
      {"of 255 characters, as many as a line holds", longest, longest},
  };
  for (const auto& c : cases) {
    PtyRun run(options({"--terminal"}));
    ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
    run.type("1\r");
    ASSERT_TRUE(run.waitForText("Pocet sloupcu?"));
    const long bells = run.terminal().counts().bells;
    run.type("\x1b[200~" + c.pasted + "\x1b[201~");
    // A beep would come with the paste's echo, in the same write.
    ASSERT_TRUE(run.waitUntil([&] {
      std::string text = run.terminal().text();
      // The prompt's 15 characters and 255 more fill three rows of 80 and part of a fourth, so the
      // row breaks must go before the text can be found as one piece.
      text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
      return text.find("Pocet sloupcu? " + c.typed) != std::string::npos;
    })) << c.name
        << "\n"
        << run.terminal().text();
    EXPECT_EQ(run.terminal().counts().bells, bells) << c.name;
    run.type("\x1b[24~");  // F12: the break
    ASSERT_TRUE(run.waitForText("Hit any key"));
    run.type("x");
    EXPECT_EQ(run.waitForExit(), 0);
  }
}

TEST_F(TerminalSession, TheEditorsCursorIsTheTerminalsOwnInItsShape) {
  PtyRun run(options({"--terminal"}, {{"TERM", "xterm-256color"}}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  // ESC[H is Home, which puts the cursor on the "a" and makes it possible to see whether the
  // character beneath is altered.
  run.type("abcdef\x1b[H");
  ASSERT_TRUE(run.waitUntil([&] {
    // Shape 2 is the steady block and 4, expected after Ins, the steady underline.
    return run.terminal().text().find("abcdef") != std::string::npos &&
           run.terminal().cursorVisible() && run.terminal().cursorShape() == 2;
  })) << run.terminal().text();
  const int column = run.terminal().cursorColumn();
  run.type("\x1b[2~");  // Ins
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().cursorShape() == 4; }));
  // The character under the cursor stays itself.
  EXPECT_NE(run.terminal().text().find("? abcdef"), std::string::npos) << run.terminal().text();
  EXPECT_EQ(run.terminal().cursorColumn(), column);
  // Columns count from 1 and string positions from 0, hence the - 1.
  EXPECT_EQ(run.terminal().row(run.terminal().cursorRow()).substr(column - 1, 6), "abcdef");
  // Ctrl+U empties the line; otherwise the menu choice typed next would be added to "abcdef".
  run.type("\x15");
  endFromMenu(run);
  // Shape 0 gives the cursor back to the terminal's own default.
  EXPECT_EQ(run.terminal().cursorShape(), 0);
  EXPECT_TRUE(run.terminal().cursorVisible());
}

TEST_F(TerminalSession, WithoutCursorShapesTheCursorIsPainted) {
  PtyRun run(options({"--terminal"}, {{"TERM", "screen"}}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  run.type("abc");
  ASSERT_TRUE(run.waitForText("? abc")) << run.terminal().text();
  EXPECT_FALSE(run.terminal().cursorVisible());
  // The blank and q end the sequence that sets a cursor shape, whatever its number, so no shape
  // was ever asked for.
  EXPECT_EQ(run.terminal().bytes().find(" q"), std::string::npos);
  run.type("\x15");
  endFromMenu(run);
}

// The model starts either at level 2 or with no level to report. Level 2 is chosen because graf
// itself uses 1: at the end a restored setting can be told from one merely left on. Where nothing
// is reported, graf must not send the switch at all, though it still understands the key's long
// form.
TEST_F(TerminalSession, ModifyOtherKeysIsSwitchedOnWhereConfirmedAndBackAtTheEnd) {
  for (const std::optional<int> level : {std::optional<int>{2}, std::optional<int>{}}) {
    PtyRun run(options({"--terminal"}));
    run.terminal().modify_other_keys = level;
    ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
    if (level) {
      EXPECT_EQ(run.terminal().modify_other_keys, 1);
    }
    // Shift+A as modifyOtherKeys sends it types A.
    run.type("\x1b[27;2;65~");
    ASSERT_TRUE(run.waitForText("? A")) << run.terminal().text();
    run.type("\x15");
    endFromMenu(run);
    EXPECT_EQ(run.terminal().modify_other_keys, level);
    if (!level) {
      EXPECT_EQ(run.terminal().bytes().find("\x1b[>4;"), std::string::npos);
    }
  }
}

// The protocol keeps its flags on a stack, so what the terminal had before is restored by a pop:
// one entry while the screen is up, none after the exit. A final depth of 0 means that every
// synchronized update begun was also ended; one left open could keep a terminal from showing
// anything further.
TEST_F(TerminalSession, TheKittyFlagsArePushedAndPoppedAndEveryUpdateIsSynchronized) {
  PtyRun run(options({"--terminal"}));
  run.terminal().kitty = true;
  run.terminal().synchronized = true;
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  // Disambiguated escape codes, so that Esc and Alt are told apart.
  EXPECT_EQ(run.terminal().kitty_flags, std::vector<int>{1});
  ASSERT_TRUE(run.pastBanner());
  run.type("3\x1b[13u");  // Enter as the protocol sends it
  ASSERT_EQ(run.waitForExit(), 0) << run.terminal().text();
  EXPECT_TRUE(run.terminal().kitty_flags.empty());
  EXPECT_GT(run.terminal().sync_updates, 1);
  EXPECT_EQ(run.terminal().sync_depth, 0);
}

TEST_F(TerminalSession, TheBellAndALoneEscArriveWithoutAnotherByte) {
  PtyRun run(options({"--terminal"}));
  ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
  run.type("2\r");
  ASSERT_TRUE(run.waitForText("souboru bez koncovky"));
  run.type("abc");
  ASSERT_TRUE(run.waitForText("abc"));
  // Esc alone empties the answer once it is known to start no sequence.
  run.type("\x1b");
  ASSERT_TRUE(
      run.waitUntil([&] { return run.terminal().text().find("abc") == std::string::npos; }, 5))
      << run.terminal().text();
  // A graph that does not exist: the error's bell reaches the terminal.
  const long bells = run.terminal().counts().bells;
  // No such graph exists in the fresh directory, so loading it fails. More than one beep would do
  // here, as it matters only that one gets through.
  run.type("missing\r");
  ASSERT_TRUE(run.waitUntil([&] { return run.terminal().counts().bells > bells; }))
      << run.terminal().text();
}

// Cells are 8 by 16 pixels and the last row stays free, so 31 rows leave 480 pixels, just enough
// for a 640 x 480 image. With 62 rows and 160 columns there are 1280 x 976, room for scale 2.
// Where the limit of 1000 forces scale 1, 80 columns and 31 rows are spare; half of each, rounded
// down, puts the image at row 16, column 41.
TEST_F(TerminalSession, PixelsWhereAskedForPlacedAtTheirScale) {
  const struct {
    std::string drawing;
    int rows, columns;
    std::vector<ModelTerminal::Image> images;  // the first image only
    int limit_width = 0, limit_height = 0;     // the graphics limit it reports
  } cases[] = {
      {"--terminal=cells", 31, 80, {}},
      {"--terminal=pixels", 31, 80, {{1, 1, 640, 480}}},
      // 800 x 544 pixels above the last row: scale 1, 10 cells and 2 rows in.
      {"--terminal=auto", 35, 100, {{3, 11, 640, 480}}},
      {"--terminal=pixels", 62, 160, {{1, 1, 1280, 960}}},
      // Scale 2 fits the window, not the limit: scale 1, centred.
      {"--terminal=pixels", 62, 160, {{16, 41, 640, 480}}, 1000, 988},
      {"--terminal=pixels", 62, 160, {{1, 1, 1280, 960}}, 1920, 1080},
      // Not even scale 1 fits the limit: cells, and a note says so.
      {"--terminal=pixels", 62, 160, {}, 600, 400},
  };
  for (const auto& c : cases) {
    PtyRun run(options({c.drawing}, {}, c.rows, c.columns));
    run.terminal().sixel = true;
    run.terminal().cell_width = 8;
    run.terminal().cell_height = 16;
    // 0 is the default of rows that name no limit.
    run.terminal().graphics_width = c.limit_width;
    run.terminal().graphics_height = c.limit_height;
    // The banner, as text or in an image.
    ASSERT_TRUE(run.waitUntil([&] {
      return !run.terminal().images.empty() ||
             run.terminal().text().find("WELCOME") != std::string::npos;
    })) << c.drawing;
    // F12: the break, then keys until the prompt for one (drawn as pixels) takes one.
    run.type("\x1b[24~");
    // Forty tries of half a second, about twenty seconds in all. A "x" that comes too early is
    // lost, so it is sent again until graf has ended.
    for (int i = 0; i < 40 && !run.waitForExit(0.5); ++i) run.type("x");
    ASSERT_EQ(run.waitForExit(), 0) << c.drawing;
    const auto& images = run.terminal().images;
    ASSERT_EQ(images.empty(), c.images.empty()) << c.drawing << " " << c.rows << "x" << c.columns;
    // The note is owed where a limit ruled the image out, not where cells were asked for.
    if (c.limit_width > 0 && images.empty()) {
      EXPECT_NE(run.terminal().text().find("at most 600x400 pixels"), std::string::npos)
          << run.terminal().text();
    }
    if (images.empty()) continue;
    EXPECT_EQ(images[0].row, c.images[0].row) << c.drawing;
    EXPECT_EQ(images[0].column, c.images[0].column) << c.drawing;
    EXPECT_EQ(images[0].width, c.images[0].width) << c.drawing;
    EXPECT_EQ(images[0].height, c.images[0].height) << c.drawing;
  }
}

TEST_F(TerminalSession, KeypadTransmitIsOnWhileTheScreenIsUpWhereTerminfoHasIt) {
  // st sends Ins, Del and Ctrl+End as editing commands unless keypad-transmit is on.
  for (const std::string term : {"st-256color", "xterm-256color", "screen"}) {
    PtyRun run(options({"--terminal"}, {{"TERM", term}}));
    ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
    EXPECT_TRUE(run.terminal().application_keypad) << term;
    EXPECT_TRUE(run.terminal().application_cursor) << term;
    // Its editing keys in their transmit forms: Home, Del, End, Ins, Ctrl+End.
    run.type("abcdef\x1bOH\x1b[3~\x1bOF\x1b[2~");
    ASSERT_TRUE(run.waitForText("? bcdef")) << term << "\n" << run.terminal().text();
    // Home and two steps right put the cursor behind "bc", and Ctrl+End deletes from there on.
    run.type("\x1bOH\x1b[C\x1b[C\x1b[1;5F");
    ASSERT_TRUE(run.waitUntil([&] {
      const std::string text = run.terminal().text();
      // The line break straight after "bc" shows that nothing of "def" is left.
      return text.find("? bc\n") != std::string::npos;
    })) << term
        << "\n"
        << run.terminal().text();
    run.type("\x15");
    endFromMenu(run);
    EXPECT_FALSE(run.terminal().application_keypad) << term;
    EXPECT_FALSE(run.terminal().application_cursor) << term;
  }
}

TEST_F(TerminalSession, AClosedTerminalEndsTheRunEvenWithHangUpsIgnored) {
  // A signal ignored by the shell stays ignored across exec, so graf starts with SIGHUP without
  // effect and has to notice the loss of its terminal by reading. Any exit status will do here.
  PtyRun run({{"/bin/sh", "-c", "trap '' HUP; exec " + std::string(GRAF_BINARY) + " --terminal"},
              {},
              30,
              80,
              dir_.string()});
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  run.hangUp();
  EXPECT_TRUE(run.waitForExit(10).has_value()) << "graf went on without its terminal";
}

TEST_F(TerminalSession, AClosedTerminalAbandonsTheSaveInProgress) {
  // With the terminal's SIGHUP, and without it (ignored, as under nohup): only EOF; the
  // terminal gone at the save's open, and while the reset at the menu top writes it back.
  for (const std::string at : {"open", "write"})
    for (const bool leader : {true, false}) {
      // Written anew each round: the graph that must survive. The one typed below has the label
      // "dva" and the value 20, so a save that went through would be plain to see.
      std::ofstream(dir_ / "demo.grf", std::ios::binary) << " 1 \r\njedna\r\n 10 \r\n";
      const std::string old_graph = " 1 \r\njedna\r\n 10 \r\n";
      // A sanitizer build's runtime must come first among the preloaded libraries.
      const std::string graf = GRAF_BINARY;
      // ldd and awk pick out the paths of the sanitizer libraries, each with a blank behind it,
      // and the shim follows them. In an ordinary build that list is empty and the shim stands
      // alone. Without the trap, SIGHUP keeps its normal effect.
      const std::string command = std::string(leader ? "" : "trap '' HUP; ") + "preload=\"$(ldd " +
                                  graf + " | awk '/lib(asan|ubsan)/ {printf \"%s \", $3}')" +
                                  GRAF_SAVE_SIGNAL_SHIM + "\"; GRAF_TEST_SAVE_AWAIT_HANGUP=" + at +
                                  " GRAF_TEST_SAVE_LOG=" + (dir_ / "save.log").string() +
                                  " LD_PRELOAD=\"$preload\" exec " + graf + " --terminal";
      PtyRun run({{"/bin/sh", "-c", command}, {}, 30, 80, dir_.string()});
      ASSERT_TRUE(run.pastBanner()) << run.terminal().text();
      run.type("1\r1\rdva\r20\r");
      ASSERT_TRUE(run.waitForText("dva")) << run.terminal().text();
      run.type("x");
      ASSERT_TRUE(run.waitForText("Chces graf ulozit"));
      run.type("a\r");
      ASSERT_TRUE(run.waitForText("Vloz jmeno souboru")) << run.terminal().text();
      run.type("demo\r");
      // The log file is the sign that the save has begun. Hanging up before it exists would end
      // graf at the prompt, with no save in progress to abandon.
      ASSERT_TRUE(run.waitUntil([&] { return fs::exists(dir_ / "save.log"); }))
          << "the save's new file was never opened\n"
          << run.terminal().text();
      run.hangUp();
      const auto status = run.waitForExit(20);
      ASSERT_TRUE(status.has_value()) << "graf went on without its terminal";
      const std::string name =
          std::string(leader ? "with SIGHUP" : "without SIGHUP") + ", at the " + at;
      // 129 is 128 plus 1, the number of SIGHUP. Where the signal is ignored, graf meets the end
      // of its input and leaves normally with 0.
      EXPECT_EQ(*status, leader ? 129 : 0) << name;
      std::ifstream file(dir_ / "demo.grf", std::ios::binary);
      const std::string kept((std::istreambuf_iterator<char>(file)), {});
      EXPECT_EQ(kept, old_graph) << name;
      // A log left behind would satisfy the next round's wait at once, before its save had
      // started.
      fs::remove(dir_ / "save.log");
    }
}

// The voluntary and involuntary context switches of all of the process's threads.
long contextSwitches(pid_t pid) {
  long total = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      // rfind from position 0 matches at the line's start alone. A plain find would see the first
      // name inside "nonvoluntary_ctxt_switches:" as well.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

// Any thread that wakes, even briefly, adds a context switch. An unchanged total over the wait
// therefore shows that graf sleeps at the menu, with no timer or sound thread polling.
TEST_F(TerminalSession, AtTheMenuNoThreadWakesWithASoundDeviceOrWithout) {
  // SDL's dummy driver as the device, and a driver that does not exist as none; all at
  // once, over the same ten seconds.
  const std::vector<std::map<std::string, std::string>> settings = {
      {{"SDL_AUDIODRIVER", "dummy"}}, {{"SDL_AUDIODRIVER", "none-such"}}, {}};
  std::vector<std::unique_ptr<PtyRun>> runs;
  for (const auto& env : settings) {
    runs.push_back(std::make_unique<PtyRun>(options({"--terminal"}, env)));
  }
  for (auto& run : runs) ASSERT_TRUE(run->pastBanner()) << run->terminal().text();
  // The menu drawn, and what follows a frame's write settled.
  for (auto& run : runs) run->waitUntil([] { return false; }, 0.5);
  std::vector<long> before;
  for (auto& run : runs) before.push_back(contextSwitches(run->pid()));
  // One wait serves all the runs, since the processes live side by side; waiting for each in turn
  // would take thirty seconds.
  runs[0]->waitUntil([] { return false; }, 10);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The expected difference is exactly 0, so a single wake-up in ten seconds already fails.
    EXPECT_EQ(contextSwitches(runs[i]->pid()) - before[i], 0)
        << (settings[i].empty() ? "the system's own sound" : settings[i].begin()->second);
  }
  for (auto& run : runs) endFromMenu(*run);
}

TEST_F(TerminalSession, APipedStandardOutputDrawsOnTheControllingTerminal) {
  // Standard output is the pipe to cat, yet the banner has to show up on the pseudo-terminal,
  // which graf reaches as its controlling terminal. The status that endFromMenu checks is cat's,
  // as a shell reports the last command of a pipeline.
  PtyRun run({{"/bin/sh", "-c", std::string(GRAF_BINARY) + " --terminal | cat"},
              {},
              30,
              80,
              dir_.string()});
  ASSERT_TRUE(run.waitForText("WELCOME")) << run.terminal().text();
  ASSERT_TRUE(run.pastBanner());
  endFromMenu(run);
  EXPECT_EQ(run.terminal().bytes().find("Illegal function call"), std::string::npos);
}

TEST_F(TerminalSession, NoTerminalToDrawOnIsNamedInOneLine) {
  // setsid: no controlling terminal to fall back on.
  const std::string graf = "setsid -w " + std::string(GRAF_BINARY) + " --terminal";
  // The three cases take away both streams, the input, and the output. In the last, graf's status
  // goes through a file, because $? after the pipeline would be that of cat.
  const struct {
    std::string command, says;
  } cases[] = {
      {graf + " </dev/null >out 2>err; echo STATUS=$?",
       "standard input and output are not a terminal)"},
      {graf + " </dev/null 2>err; echo STATUS=$?", "standard input is not a terminal)"},
      {"(" + graf + " 2>err; echo $? >status) | cat >out; echo STATUS=$(cat status)",
       "standard output is not a terminal, and there is no controlling terminal)"},
  };
  for (const auto& c : cases) {
    PtyRun run({{"/bin/sh", "-c", c.command}, {}, 30, 80, dir_.string()});
    // The shell prints this after graf has ended, so the files read below are complete.
    ASSERT_TRUE(run.waitForText("STATUS=1")) << c.command << ": " << run.terminal().text();
    std::ifstream err(dir_ / "err");
    const std::string said(std::istreambuf_iterator<char>(err), {});
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::ifstream out(dir_ / "out");
    const std::string printed(std::istreambuf_iterator<char>(out), {});
    EXPECT_EQ(printed, "") << "nothing emulated: " << printed;
    // The terminal shows the shell's STATUS line but no escape: graf gave up before it tried to
    // draw.
    EXPECT_EQ(run.terminal().bytes().find('\x1b'), std::string::npos);
  }
}

}  // namespace
}  // namespace graf::testing

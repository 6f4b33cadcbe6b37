/*
 * Runs the whole program with scripted keys and checks how graphs are saved to files and loaded
 * back. Each scenario queues its keys and callbacks on a ProgramRun, and nothing happens until
 * run() plays them in order, one step per wait of the program. The callbacks copy rows, frames or
 * error numbers out while the screen in question still stands, and the assertions mostly follow
 * after run(). Most scenarios use the run's own in-memory files, keyed by full upper-case DOS
 * names. Those that depend on real names or sizes pass in a SystemFiles disk rooted in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/system/files.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "system_facts.h"

namespace graf {
namespace {

using testing::ProgramRun;
using testing::rowText;
using testing::rowTrimmed;

// The x passes the banner and 1 is the menu choice; then come the count 3, all three texts and
// only then all three values.
const std::string kWorkedExample = "x1\r3\rjedna\rdva\rtri\r10\r20\r5\r";
// The file pairs what was typed apart: each text is followed at once by its own value. Numbers
// stand between two spaces and every line ends in CR LF.
const std::string kWorkedExampleFile = " 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n";
const std::string kBannerMiddle = std::string(20, ' ') + "\xBA WELCOME TO PORVANEK MERIDOTAK \xBA";
// Asked again: the question on a cleared screen, with the editor's cursor after it.
const std::string kQuestionRow = std::string(29, ' ') + "Chces graf ulozit? \xDB";
const std::string kSaveNameRow =
    std::string(17, ' ') + "Vloz jmeno souboru bez koncovky. (8 pismen)";
const std::string kHandlerRow =
    "Doslo k chybe! Pravdepodobne jste se pokusil nacist graf, ktery neexistuje.";

// One run goes through entering, saving, loading and leaving the loaded chart, so the two frames
// come from the same program state a user would have.
TEST(GraphFiles, SavedGraphIsCompleteAtTheBannerAndLoadsBackAsTheSameChart) {
  ProgramRun r;
  host::Frame drawn{}, loaded{};
  std::string file_at_banner;
  r.thenType(kWorkedExample)
      .thenDo([&](auto& k) {
        drawn = r.h.screen().frame();
        k.type("k");
      })
      .thenType("ano\r")
      .thenType("graf1\r")
      .thenDo([&](auto& k) {
        EXPECT_EQ(rowTrimmed(r.h.screen(), 2), kBannerMiddle);
        // Taken while the program still runs, so it proves that the file is already complete at
        // the banner and not merely once the program has ended.
        file_at_banner = r.h.files.files["C:\\GRAF1.GRF"];
        // The name was saved as graf1 and is asked for as GRAF1, so the load must not depend on
        // letter case.
        k.type("x2\rGRAF1\r");
      })
      .thenDo([&](auto& k) {
        loaded = r.h.screen().frame();
        k.type("k");
      })
      .thenDo([&](auto& k) {
        EXPECT_EQ(rowTrimmed(r.h.screen(), 2), kBannerMiddle)
            << "after a loaded graph the save question is not asked";
        k.closeWindow();
      });
  EXPECT_EQ(r.run(), 0);
  EXPECT_EQ(file_at_banner, kWorkedExampleFile);
  // Comparing inside EXPECT_TRUE keeps a failure from printing the pixels of both frames.
  EXPECT_TRUE(drawn == loaded) << "the loaded chart differs from the one drawn when entered";
}

// An answer starting with a or A leads to the name prompt, n or N to the banner, and anything
// else, blank answers included, to the question again.
TEST(GraphFiles, OnlyTheFirstCharacterOfTheSaveAnswerCounts) {
  const struct {
    std::string answer;
    // The name prompt shows on row 14 and the repeated question on row 15. Both are empty for
    // "ne", because the banner uses neither row.
    std::string next_row14, next_row15;  // what the next screen shows
  } cases[] = {
      {"ano", kSaveNameRow, ""},
      {"Ano", kSaveNameRow, ""},
      {"a", kSaveNameRow, ""},
      {"ne", "", ""},
      {"Ne", "", ""},
      {"yes", "", kQuestionRow},
      {"", "", kQuestionRow},
      {"   ", "", kQuestionRow},
  };
  for (const auto& c : cases) {
    ProgramRun r;
    std::string row14, row15, row2;
    r.thenType(kWorkedExample).thenType("k").thenType(c.answer + "\r").thenDo([&](auto& k) {
      row2 = rowTrimmed(r.h.screen(), 2);
      row14 = rowTrimmed(r.h.screen(), 14);
      row15 = rowTrimmed(r.h.screen(), 15);
      k.closeWindow();
    });
    r.run();
    EXPECT_EQ(row14, c.next_row14) << "'" << c.answer << "'";
    EXPECT_EQ(row15, c.next_row15) << "'" << c.answer << "'";
    // Indexing is fine for the empty answer too: element 0 of an empty std::string is the
    // terminating zero, which matches neither letter.
    if (c.answer[0] == 'n' || c.answer[0] == 'N') {
      EXPECT_EQ(row2, kBannerMiddle) << c.answer;
    }
    // This holds for "ano" as well, since the window closes at the name prompt before a name is
    // typed.
    EXPECT_TRUE(r.h.files.files.empty()) << "nothing saved yet for '" << c.answer << "'";
  }
}

TEST(GraphFiles, SaveQuestionStandsInRedAtRow15Column30) {
  ProgramRun r;
  std::string row15;
  int colour = -1;
  r.thenType(kWorkedExample).thenType("k").thenDo([&](auto& k) {
    row15 = rowTrimmed(r.h.screen(), 15);
    // Column 30 is the first letter of the question, after the 29 spaces at the start of
    // kQuestionRow.
    colour = testing::cellColour(r.h.screen(), 15, 30);
    k.closeWindow();
  });
  r.run();
  EXPECT_EQ(row15, kQuestionRow);
  EXPECT_EQ(colour, 4) << "the chart's grey must not carry over";
}

TEST(GraphFiles, NamesAreCutToEightCharactersAndAnEmptyNameFails) {
  // Saving as abcdefghij and loading as abcdefghXYZ both come down to the first eight characters,
  // so they must meet in one file. A second graph is then saved under an empty name, which has to
  // end in the handler.
  ProgramRun r;
  std::string loaded_row1, handler_row;
  // Keys typed before the chart's wait would be thrown away by its flush.
  r.thenType(kWorkedExample)
      .thenType("ka\rabcdefghij\r")
      .thenType("x2\rabcdefghXYZ\r")
      .thenDo([&](auto& k) {
        loaded_row1 = rowTrimmed(r.h.screen(), 1);
        k.type("k");
      })
      .thenType(kWorkedExample)
      .thenType("ka\r\r")
      .thenDo([&](auto& k) {
        handler_row = rowTrimmed(r.h.screen(), 1);
        k.closeWindow();
      });
  r.run();
  EXPECT_EQ(r.h.files.files.count("C:\\ABCDEFGH.GRF"), 1u);
  // Still one file, so the failed save with the empty name left nothing behind.
  EXPECT_EQ(r.h.files.files.size(), 1u);
  EXPECT_NE(loaded_row1.find("jedna"), std::string::npos)
      << "abcdefghXYZ loads abcdefgh.grf: " << loaded_row1;
  EXPECT_EQ(handler_row, kHandlerRow) << "the name .grf is refused";
  EXPECT_EQ(r.h.console->errors().ErrorNumber(), 0) << "the restart cleared the error";
}

TEST(GraphFiles, SavingOverALongerFileLeavesExactlyTheNewBytes) {
  ProgramRun r;
  // The saved graph takes 39 bytes, so any of the 5000 old ones left after it would show up in the
  // comparison.
  r.h.files.files["C:\\G.GRF"] = std::string(5000, 'z');
  r.thenType(kWorkedExample).thenType("ka\rg\r").thenDo([](auto& k) { k.closeWindow(); });
  r.run();
  EXPECT_TRUE(r.h.files.files["C:\\G.GRF"] == kWorkedExampleFile);
}

TEST(GraphFiles, HandWrittenFileWithExtraLinesLoads) {
  ProgramRun r;
  // The count of 2 decides how many pairs are read; the third pair is never reached.
  r.h.files.files["C:\\HAND.GRF"] = " 2 \r\nA\r\n 1 \r\nB\r\n 2 \r\nextra\r\n 99 \r\n";
  std::string row1, row28;
  r.thenType("x2\rhand\r").thenDo([&](auto& k) {
    row1 = rowTrimmed(r.h.screen(), 1);
    row28 = rowTrimmed(r.h.screen(), 28);
    k.closeWindow();
  });
  r.run();
  // 2 columns, 5 slots: texts at columns 25 and 57 (floor(16 - .5 + 8) + 2 and
  // floor(48 - .5 + 8) + 2), values at 24 and 56 (23.5 and 55.5, to the even neighbour).
  std::string expected1(80, ' '), expected28(80, ' ');
  // String indexes start at 0, so index 24 is screen column 25 and index 56 is column 57.
  expected1[24] = 'A';
  expected1[56] = 'B';
  expected28.replace(23, 3, " 1 ");
  expected28.replace(55, 3, " 2 ");
  EXPECT_EQ(row1, expected1.substr(0, 57));
  EXPECT_EQ(row28, expected28.substr(0, expected28.find_last_not_of(' ') + 1));
}

// Zeros are dropped from a field and do not count toward the length of a text, however
// many there are; read from the disk, block by block.
TEST(GraphFiles, ATextFollowedByFortyThousandZerosLoadsAsTheText) {
  testing::TempFolder folder;
  folder.write("zeros.grf", " 1 \r\nA" + std::string(40000, '\0') + "\r\n 5 \r\n");
  std::string row1, row28;
  {
    // The inner block ends the run before the disk it points to, because locals are destroyed in
    // reverse order. Keep the disk declared first.
    host::SystemFiles disk(folder.path());
    ProgramRun r(std::nullopt, &disk);
    r.thenType("x2\rzeros\r").thenDo([&](auto& k) {
      row1 = rowTrimmed(r.h.screen(), 1);
      row28 = rowTrimmed(r.h.screen(), 28);
      k.closeWindow();
    });
    r.run();
  }
  // Must come before the next checks: on an empty row find_first_not_of gives npos and size() - 1
  // wraps to the same value, so that comparison would pass, and back() would be undefined.
  ASSERT_FALSE(row1.empty());
  // The first character that is not a space is also the last one, so exactly one character is
  // visible.
  EXPECT_EQ(row1.find_first_not_of(' '), row1.size() - 1) << row1;
  EXPECT_EQ(row1.back(), 'A');
  EXPECT_NE(row28.find(" 5"), std::string::npos) << row28;
}

// A typed á (code 160) reaches the disk as the UTF-8 name práce.grf, which loads back; a
// graph an older run saved under the raw code is still found.
TEST(GraphFiles, NamesAreUtf8OnTheDiskAndOldRawNamesStillLoad) {
  if (!testing::kNamesHoldAnyBytes)
    GTEST_SKIP()
        << "Windows names are UTF-16, never raw bytes; the files' own tests cover its names";
  testing::TempFolder folder;
#ifndef __EMSCRIPTEN__
  // A browser's file system cannot hold a name that is not UTF-8 at all.
  folder.write("st\xA0r\x82.grf", " 1 \r\nstary\r\n 5 \r\n");
#endif
  std::string saved_row1, loaded_row1, old_row1;
  {
    host::SystemFiles disk(folder.path());
    ProgramRun r(std::nullopt, &disk);
    r.thenType("x1\r1\rjedna\r10\r")
        .thenDo([&](auto& k) {
          saved_row1 = rowTrimmed(r.h.screen(), 1);
          // The literal is split because a hex escape takes in every hex digit after it: unsplit,
          // the c and e of the name would become part of \xA0. The upper-case name below is split
          // for the same reason, while "st\xA0r" needs no split as r is not a hex digit.
          k.type(
              "ka\rpr\xA0"
              "ce\r");
        })
        .thenType(
            "x2\rPR\xA0"
            "CE\r")
        .thenDo([&](auto& k) {
          loaded_row1 = rowTrimmed(r.h.screen(), 1);
          k.type("k");
        })
        .thenType("x2\rst\xA0r\x82\r")
        .thenDo([&](auto& k) {
          old_row1 = rowTrimmed(r.h.screen(), 1);
          k.closeWindow();
        });
    r.run();
  }
  EXPECT_EQ(folder.read("práce.grf"), " 1 \r\njedna\r\n 10 \r\n");
  EXPECT_EQ(loaded_row1, saved_row1);
#ifndef __EMSCRIPTEN__
  EXPECT_NE(old_row1.find("stary"), std::string::npos) << old_row1;
  // The save added one file under its UTF-8 name, and loading the old graph did not rename it.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"práce.grf", "st\xA0r\x82.grf"}));
#endif
}

TEST(GraphFiles, TextsWithCommasAreQuotedAndComeBackWhole) {
  ProgramRun r;
  host::Frame drawn{}, loaded{};
  r.thenType("x1\r3\r\"Praha, Brno\"\rx y\r\"a,b\"\r1\r2\r3\r")
      .thenDo([&](auto& k) {
        drawn = r.h.screen().frame();
        k.type("ka\rcommas\r");
      })
      .thenType("x2\rcommas\r")
      .thenDo([&](auto& k) {
        loaded = r.h.screen().frame();
        k.closeWindow();
      });
  r.run();
  // Quotes appear only around the texts with a comma; the space in "x y" needs none.
  EXPECT_EQ(r.h.files.files["C:\\COMMAS.GRF"],
            " 3 \r\n\"Praha, Brno\"\r\n 1 \r\nx y\r\n 2 \r\n\"a,b\"\r\n 3 \r\n");
  EXPECT_TRUE(drawn == loaded);
}

// Byte 26 would end the file for the load; the save leaves it out, so everything saved
// loads back.
TEST(GraphFiles, ATextHoldingByteTwentySixIsSavedWithoutItAndLoadsBack) {
  ProgramRun r;
  std::vector<std::string> loaded_rows;
  // Split after \x1a because the b that follows is a hex digit and would be read into the escape.
  r.thenType(
       "x1\r2\ra\x1a"
       "b\rc\r1\r2\r")
      .thenType("ka\rz26\r")
      .thenType("x2\rz26\r")
      .thenDo([&](auto& k) {
        loaded_rows = testing::screenRows(r.h.screen());
        k.closeWindow();
      });
  r.run();
  EXPECT_EQ(r.h.files.files["C:\\Z26.GRF"], " 2 \r\nab\r\n 1 \r\nc\r\n 2 \r\n");
  // Stops the test here if the last callback never ran, since the next lines index row 0.
  ASSERT_FALSE(loaded_rows.empty());
  EXPECT_NE(loaded_rows[0].rfind("Doslo k chybe!", 0), 0u) << "the load failed";
  EXPECT_NE(loaded_rows[0].find("ab"), std::string::npos) << loaded_rows[0];
}

TEST(GraphFiles, ShortFileFailsWithInputPastEnd) {
  ProgramRun r;
  // The count promises three pairs but only one is there, so the read of the second text runs off
  // the end.
  r.h.files.files["C:\\SHORT.GRF"] = " 3 \r\nA\r\n 1 \r\n";
  int error = 0;
  r.thenType("x2\rshort\r").thenDo([&](auto& k) {
    // Has to be read at the handler's own wait, because the restart after it sets the number back
    // to 0.
    error = r.h.console->errors().ErrorNumber();
    k.closeWindow();
  });
  r.run();
  EXPECT_EQ(error, 62);
}

// Sparse files of zeros read from the disk to their end: zeros alone are a count of 0,
// whose chart divides by zero; after a count they are an empty text with no value after.
TEST(GraphFiles, AFileOfZerosEndsInTheHandlerWithTheErrorOfWhatItHolds) {
  const struct {
    std::string_view what;
    std::string start;
    int error;
  } cases[] = {
      {"zeros alone", "", 11},
      {"a count, then zeros", " 1 \r\n", 62},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    folder.write("zeros.grf", c.start);
    // Grows the file to 64 MiB in all, start included; resize_file fills the added part with zero
    // bytes.
    std::filesystem::resize_file(folder.path() / "zeros.grf", 64 << 20);
    int error = 0;
    std::string row1;
    {
      host::SystemFiles disk(folder.path());
      ProgramRun r(std::nullopt, &disk);
      r.thenType("x2\rzeros\r").thenDo([&](auto& k) {
        error = r.h.console->errors().ErrorNumber();
        row1 = rowTrimmed(r.h.screen(), 1);
        k.closeWindow();
      });
      r.run();
    }
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(row1, kHandlerRow) << c.what;
  }
}

TEST(GraphFiles, NoNameReachesOutsideTheStartDirectory) {
  namespace fs = std::filesystem;
  const testing::TempFolder outer_folder;
  const fs::path outer = outer_folder.path();
  // The start directory sits inside a folder of its own, so a name that climbs one level would
  // leave its file in outer, where the listing below finds it.
  const fs::path start = outer / "start";
  fs::create_directory(start);
  {
    host::SystemFiles disk(start);
    ProgramRun r(std::nullopt, &disk);
    // The plain name "ok" shows that saving works at all in this run; without it, a program that
    // saved nothing would pass too.
    for (const std::string name :
         {"..\\x", "../x", "\\..\\x", "c:..\\y", "d:x", "/tmp/x", "a\\..\\..\\z", "ok"}) {
      r.thenType(kWorkedExample).thenType("ka\r" + name + "\r").thenType("k");
    }
    r.thenDo([](auto& k) { k.closeWindow(); });
    r.run();
  }
  std::vector<std::string> outside, inside;
  for (const auto& e : fs::directory_iterator(outer))
    outside.push_back(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(start))
    inside.push_back(e.path().filename().string());
  EXPECT_EQ(outside, std::vector<std::string>{"start"});
  EXPECT_EQ(inside, std::vector<std::string>{"ok.grf"});
  fs::remove_all(outer);
}

}  // namespace
}  // namespace graf

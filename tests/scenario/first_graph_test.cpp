// A graph named on the command line: drawn after the banner's key as a load would draw
// it, then the program goes on as after any loaded chart.

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace graf {
namespace {

using testing::ProgramRun;
using testing::rowTrimmed;

// The count comes first, then a text line and a value line for each column; each number stands
// between two spaces.
const std::string kGraphFile = " 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n";
const std::string kBannerMiddle = std::string(20, ' ') + "\xBA WELCOME TO PORVANEK MERIDOTAK \xBA";
const std::string kHandlerRow =
    "Doslo k chybe! Pravdepodobne jste se pokusil nacist graf, ktery neexistuje.";

// The first run passes the banner with x, captures the chart while it waits, and leaves it with k;
// the banner and then the menu must follow. The second run reaches the same graph through menu
// choice 2. Both frames are taken at the chart's wait, so they can be compared whole.
TEST(FirstGraph, IsDrawnAfterTheBannerKeyAsTheMenuWouldLoadIt) {
  host::Frame opened{}, loaded{};
  std::string banner_again, menu_row, title_at_chart, title_after, title_loaded;
  {
    // The graph is named in lower case while the file table holds C:\DEMO.GRF; the title must
    // still show the lower-case form.
    ProgramRun r(std::nullopt, nullptr, "demo.grf");
    r.h.files.files["C:\\DEMO.GRF"] = kGraphFile;
    r.thenType("x")
        .thenDo([&](auto& k) {
          opened = r.h.screen().frame();
          title_at_chart = r.h.display.documentName();
          k.type("k");
        })
        .thenDo([&](auto& k) {
          banner_again = rowTrimmed(r.h.screen(), 2);
          title_after = r.h.display.documentName();
          k.type("x");
        })
        .thenDo([&](auto& k) {
          menu_row = rowTrimmed(r.h.screen(), 2);
          k.closeWindow();
        });
    EXPECT_EQ(r.run(), 0);
  }
  {
    ProgramRun r;
    r.h.files.files["C:\\DEMO.GRF"] = kGraphFile;
    // Here x passes the banner, 2 picks loading, and the name is typed without its ending.
    r.thenType("x2\rdemo\r").thenDo([&](auto& k) {
      loaded = r.h.screen().frame();
      title_loaded = r.h.display.documentName();
      k.closeWindow();
    });
    EXPECT_EQ(r.run(), 0);
  }
  EXPECT_TRUE(opened == loaded) << "the opened graph differs from the same graph loaded";
  EXPECT_EQ(banner_again, kBannerMiddle) << "after the chart the program starts over";
  EXPECT_EQ(menu_row, "                2............Nacti graf") << "the second round asks";
  EXPECT_EQ(title_at_chart, "demo.grf") << "the display names the graph while it is drawn";
  EXPECT_EQ(title_loaded, "demo.grf");
  EXPECT_EQ(title_after, "") << "and no graph once the chart is gone";
}

// No file is put in the table, so there is nothing to open after the banner's key. Then k leaves
// the error screen for the banner and x leads on to the menu, which shows that the missing graph
// is not tried a second time.
TEST(FirstGraph, ThatCannotBeReadShowsTheErrorScreenThenTheMenu) {
  ProgramRun r(std::nullopt, nullptr, "missing.grf");
  std::string error_row, menu_row;
  r.thenType("x")
      .thenDo([&](auto& k) {
        error_row = rowTrimmed(r.h.screen(), 1);
        k.type("k");
      })
      .thenType("x")
      .thenDo([&](auto& k) {
        menu_row = rowTrimmed(r.h.screen(), 2);
        k.closeWindow();
      });
  EXPECT_EQ(r.run(), 0);
  EXPECT_EQ(error_row, kHandlerRow);
  EXPECT_EQ(menu_row, "                2............Nacti graf");
}

}  // namespace
}  // namespace graf

/*
 * Checks how pictures are named and which graphs may be drawn, before any drawing is done.
 * renderedName gives the picture's path, and planRender returns one task per graph, in the order
 * given, that is either refused with a reason, marked as a repeat or left to be drawn. The fixture
 * lays out graphs whose picture names collide, and the table test adds links so that different
 * paths lead to one file.
 */
#include "app/launch/render_plan.h"
#include "system_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace graf::app {
namespace {

namespace fs = std::filesystem;

// Only the last extension is replaced, whatever its case, and an output folder drops the graph's
// own folders.
TEST(RenderNames, PicturesGoBesideTheGraphOrIntoTheOutputFolder) {
  EXPECT_EQ(renderedName("demo.grf", ""), "demo.png");
  EXPECT_EQ(renderedName("a/b/Demo.GRF", ""), "a/b/Demo.png");
  EXPECT_EQ(renderedName("a/b/demo.grf", "out"), "out/demo.png");
}

class RenderPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("graf-plan-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    fs::create_directories(dir_ / "out");
    // a/chart.png holds a graph despite its name, so its picture's path is its own path.
    for (const char* graph : {"a/g.grf", "b/g.grf", "a/chart.png", "a/h.grf"}) {
      std::ofstream(dir_ / graph) << " 1 \r\nx\r\n 1 \r\n";
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string at(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Each case: the graphs, --out, and for each graph whether it is refused (r), drawn once
// more (=) or drawn (-).
TEST_F(RenderPlanTest, APictureNeverOverwritesAGraphOrAnotherGraphsPicture) {
  if (!testing::kAnyoneMakesSymbolicLinks)
    GTEST_SKIP() << "it makes symbolic links, which Wine cannot";
  fs::create_symlink("chart.png", dir_ / "a/link.png");
  // Not all file systems allow hard links. The error is kept instead of thrown, and the loop skips
  // the row that needs the link.
  std::error_code no_hard_links;
  fs::create_hard_link(dir_ / "a/g.grf", dir_ / "b/k.png", no_hard_links);
  // The target a/h.png does not exist yet, so the clash between a/h.grf and b/h.grf has to be
  // found before either picture is there.
  fs::create_symlink("../a/h.png", dir_ / "b/h.png");
  const struct {
    std::vector<std::string> graphs;
    std::string out;
    std::string want;
  } cases[] = {
      {{at("a/g.grf"), at("b/g.grf")}, "", "--"},
      {{at("a/g.grf"), at("b/g.grf")}, at("out"), "-r"},
      {{at("a/g.grf"), at("b/../b/g.grf"), at("a/g.grf")}, at("out"), "-r="},
      {{at("a/g.grf"), at("a/./g.grf")}, "", "-="},
      {{at("a/chart.png")}, "", "r"},
      {{at("a/link.png")}, "", "r"},
      {{at("a/chart.grf"), at("a/chart.png")}, "", "rr"},
      // Reached through another link or name, the picture is still the same file.
      {{at("a/h.grf"), at("b/h.grf")}, "", "-r"},
      {{at("a/g.grf"), at("b/k.grf")}, "", "-r"},
      {{at("a/missing.grf"), at("b/missing.grf")}, at("out"), "-r"},
      {{at("a/g.grf"), at("a/h.grf")}, at("nowhere"), "--"},
  };
  for (const auto& c : cases) {
    if (no_hard_links && c.graphs.back() == at("b/k.grf")) continue;
    const auto tasks = planRender(c.graphs, c.out);
    std::string got;
    // Refusal is looked at first, so a task that is refused shows as r whether or not it is also a
    // repeat.
    for (const auto& task : tasks) got += task.refusal ? 'r' : task.repeat ? '=' : '-';
    EXPECT_EQ(got, c.want) << ::testing::PrintToString(c.graphs) << " --out " << c.out;
  }
}

TEST_F(RenderPlanTest, TheRefusalNamesThePictureAndTheGraphItBelongsTo) {
  if (!testing::kPathsUseSlashes)
    GTEST_SKIP()
        << "its lines name POSIX paths; tests/windows/headless.sh checks the Windows lines";
  const auto self = planRender({at("a/chart.png")}, "");
  EXPECT_EQ(self[0].refusal, "not drawn: its picture would overwrite the graph itself");
  std::ofstream(dir_ / "t.grf") << " 1 \r\nx\r\n 1 \r\n";
  std::ofstream(dir_ / "t.txt") << " 1 \r\nx\r\n 2 \r\n";
  // The current folder belongs to the whole process. It is put back before the checks, so TearDown
  // does not remove the folder the process stands in.
  const fs::path was = fs::current_path();
  fs::current_path(dir_);
  const auto clash_here = planRender({"a/g.grf", "b/g.grf"}, "out");
  const auto other = planRender({"a/chart.grf", "a/chart.png"}, "");
  // A bare name's picture is in the current folder, as one spelt "./" is.
  const auto bare = planRender({"t.grf", "./t.txt"}, "");
  fs::current_path(was);
  // The line repeats the paths as they were spelt in the call, relative here, not in a resolved
  // form.
  EXPECT_EQ(clash_here[1].refusal, "not drawn: its picture out/g.png is the picture of a/g.grf");
  EXPECT_EQ(bare[1].refusal, "not drawn: its picture ./t.png is the picture of t.grf");
  // The first graph is refused because of one listed after it, so the plan has to know the whole
  // list before it settles any task.
  EXPECT_EQ(other[0].refusal,
            "not drawn: its picture a/chart.png would overwrite the graph "
            "a/chart.png");
}

}  // namespace
}  // namespace graf::app

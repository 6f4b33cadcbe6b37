/*
 * Runs renderGraphs on real files and checks its status, the failure lines it reports and the
 * bytes of the pictures it leaves. Each test gets its own temporary folder from the fixture,
 * writes graphs into it with graph() and runs them through render(), which gathers the lines in
 * the order they arrive. No picture is compared with a stored image: the expected bytes come from
 * another run of the same renderer, so the tests show that runs agree, not what a picture looks
 * like.
 */
#include "app/launch/render_graphs.h"

#include "app/launch/render_jobs.h"
#include "app/launch/render_plan.h"
#include "system_facts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace graf::app {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison means something only when one side is known to have been drawn.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RenderGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests apart when several run at once, in one process
    // or in many.
    dir_ = fs::temp_directory_path() /
           ("graf-render-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by a run that was cut short may already be here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Creates missing parent folders, so a name such as "deep/er/x.grf" works. The temporary stream
  // closes at the end of its statement, so the file is complete before its path is returned.
  // Graphs made with the same value have identical contents.
  std::string graph(const std::string& name, int value) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << " 2 \r\njedna\r\n " << value << " \r\ndva\r\n 20 \r\n";
    return path.string();
  }

  // The lines a run printed and its status.
  std::pair<std::vector<std::string>, int> render(const std::vector<std::string>& graphs,
                                                  const fs::path& out, unsigned jobs) {
    std::vector<std::string> lines;
    // The callback appends to a plain vector without a lock, so this relies on renderGraphs making
    // its failure calls one at a time, even with several jobs.
    const int status = renderGraphs(
        graphs, out, jobs, {.failure = [&](const std::string& line) { lines.push_back(line); }});
    return {lines, status};
  }

  fs::path dir_;
};

TEST_F(RenderGraphsTest, ManyJobsWriteTheSamePicturesAndLinesInTheSameOrderAsOne) {
  if (!testing::kPathsUseSlashes)
    GTEST_SKIP() << "its lines name POSIX paths (a line escapes the backslashes of a Windows path)";
  std::vector<std::string> graphs;
  for (int i = 0; i < 40; ++i) {
    // Of 0 to 39, six numbers leave 3 when divided by 7: 3, 10, 17, 24, 31 and 38. Those graphs
    // are never created.
    if (i % 7 == 3) {
      graphs.push_back((dir_ / ("missing" + std::to_string(i) + ".grf")).string());
    } else if (i % 11 == 5) {
      std::ofstream(dir_ / ("empty" + std::to_string(i) + ".grf"));
      graphs.push_back((dir_ / ("empty" + std::to_string(i) + ".grf")).string());
    } else {
      graphs.push_back(graph("g" + std::to_string(i) + ".grf", i + 1));
    }
  }
  // One folder per run, so that the second run cannot overwrite the pictures it is compared with.
  fs::create_directory(dir_ / "one");
  fs::create_directory(dir_ / "four");
  const auto [one_lines, one_status] = render(graphs, dir_ / "one", 1);
  const auto [four_lines, four_status] = render(graphs, dir_ / "four", 4);
  EXPECT_EQ(one_status, 1);
  EXPECT_EQ(four_status, 1);
  ASSERT_EQ(one_lines.size(), 6u + 3u);
  // Lines follow the order of the graphs given, so number 3 comes before number 5 although they
  // fail for different reasons.
  EXPECT_EQ(one_lines[0], (dir_ / "missing3.grf").string() + ": File not found");
  EXPECT_EQ(one_lines[1], (dir_ / "empty5.grf").string() + ": Input past end of file");
  EXPECT_EQ(four_lines, one_lines);
  std::size_t pictures = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "one")) {
    const fs::path twin = dir_ / "four" / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin;
    EXPECT_EQ(slurp(twin), slurp(entry.path())) << twin;
    ++pictures;
  }
  EXPECT_EQ(pictures, 40u - 9u);
  // The loop above finds a twin for each picture of the first run; the count, 40 - 9 = 31, shows
  // that the second run left nothing extra.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "four"), fs::directory_iterator()), 31);
}

TEST_F(RenderGraphsTest, AnyHostPathThatOpensIsDrawnWhateverItsNameHolds) {
  if (!testing::kNamesHoldAnyBytes)
    GTEST_SKIP() << "it names files with raw bytes, which Windows names cannot hold";
  const std::string plain = graph("plain.grf", 7);
  const std::vector<std::string> odd = {
      graph("esc\x1B[2J.grf", 7),
      graph("c1\xC2\x9B"
            "2J.grf",
            7),
      graph("raw\x9B.grf", 7),
      graph("a name longer than eight letters.grf", 7),
      graph("deep/er/x.grf", 7),
  };
  // This picture is the reference for the odd names below, whose graphs hold the same value, 7. An
  // empty output folder puts it beside its graph.
  ASSERT_EQ(render({plain}, "", 1).second, 0);
  // A name that opens nothing is named escaped, a C1 control as its two bytes.
  const auto [missing, status] = render({(dir_ / "c1\xC2\x9F.grf").string()}, "", 1);
  EXPECT_EQ(status, 1);
  // The doubled backslashes are literal ones in the expected text: the line must show the escape
  // as readable characters, not the raw control bytes.
  EXPECT_EQ(missing,
            std::vector<std::string>{(dir_ / "c1\\xC2\\x9F.grf: File not found").string()});
  for (const std::string& name : odd) {
    const auto [lines, status] = render({name}, "", 1);
    EXPECT_EQ(status, 0) << ::testing::PrintToString(lines);
    EXPECT_EQ(slurp(renderedName(name, "")), slurp(dir_ / "plain.png")) << name;
  }
}

TEST_F(RenderGraphsTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "node's file system passed through to WebAssembly makes no FIFOs";
#endif
  // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
  // does. A renderer that simply opened the path would hang the test instead of failing it.
  if (!testing::makeFifo(dir_ / "fifo.grf"))
    GTEST_SKIP() << "Windows makes no FIFOs; tests/windows/headless.sh renders a Linux one";
  fs::create_directory(dir_ / "folder.grf");
  // The third path differs from a merely missing file: its folder does not exist, which gives
  // "Path not found" and not "File not found".
  const auto [lines, status] = render({(dir_ / "fifo.grf").string(), (dir_ / "folder.grf").string(),
                                       (dir_ / "nofolder/x.grf").string()},
                                      "", 1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       (dir_ / "fifo.grf").string() + ": Path/File access error",
                       (dir_ / "folder.grf").string() + ": Path/File access error",
                       (dir_ / "nofolder/x.grf").string() + ": Path not found",
                   }));
}

TEST_F(RenderGraphsTest, APictureThatCannotTakeItsNameIsAFailureAndTheRestAreDrawn) {
  if (!testing::kPathsUseSlashes)
    GTEST_SKIP() << "its lines name POSIX paths (a line escapes the backslashes of a Windows path)";
  const std::string a = graph("a.grf", 10);
  const std::string b = graph("b.grf", 30);
  // A folder already holds the name that b's picture needs, so the graph is readable and only the
  // writing fails.
  fs::create_directory(dir_ / "b.png");
  // In the second pass a.png is already there from the first, and that must not count as a
  // failure.
  for (const unsigned jobs : {1u, 2u}) {
    const auto [lines, status] = render({a, b}, "", jobs);
    EXPECT_EQ(status, 1) << jobs << " jobs";
    EXPECT_EQ(lines, std::vector<std::string>{b + ": cannot write " + (dir_ / "b.png").string() +
                                              ": Is a directory"})
        << jobs << " jobs";
    EXPECT_TRUE(fs::is_directory(dir_ / "b.png"));
    EXPECT_TRUE(fs::exists(dir_ / "a.png"));
  }
}

TEST_F(RenderGraphsTest, RefusedPicturesAreNamedAndTheOtherGraphsStillDrawn) {
  if (!testing::kPathsUseSlashes)
    GTEST_SKIP() << "its lines name POSIX paths (a line escapes the backslashes of a Windows path)";
  const std::string a = graph("a/g.grf", 10);
  const std::string b = graph("b/g.grf", 30);
  // A graph named like a picture, in the folder the pictures go to.
  const std::string chart = graph("out/chart.png", 10);
  const std::string other = graph("other.grf", 5);
  fs::create_directory(dir_ / "alone");
  // Draws a on its own, to have its picture to compare with once b has competed for the same name.
  ASSERT_EQ(render({a}, dir_ / "alone", 1).second, 0);
  for (const unsigned jobs : {1u, 3u}) {
    // Both a and b want out/g.png, and the one listed first keeps it. The lines come in list
    // order, so chart's refusal precedes b's.
    const auto [lines, status] = render({a, chart, b, other}, dir_ / "out", jobs);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         chart + ": not drawn: its picture would overwrite the graph itself",
                         b + ": not drawn: its picture " + (dir_ / "out/g.png").string() +
                             " is the picture of " + a,
                     }))
        << jobs << " jobs";
    EXPECT_EQ(slurp(dir_ / "out/g.png"), slurp(dir_ / "alone/g.png")) << "a's picture was lost";
    EXPECT_TRUE(fs::exists(dir_ / "out/other.png"));
    // The refused graph must still hold exactly the bytes graph() wrote for the value 10.
    EXPECT_EQ(slurp(chart), " 2 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\n");
  }
}

}  // namespace
}  // namespace graf::app

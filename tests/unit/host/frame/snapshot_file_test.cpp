/*
 * Checks that SnapshotFiles saves frames as numbered PNG files in the directory it was given, and
 * that a save that fails returns no path but a reason, which saveWithNote turns into a line for
 * the user.
 */
#include "host/frame/snapshot_file.h"
#include "system_facts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

namespace graf::host {
namespace {

class SnapshotFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("graf-snapshots-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::unique_ptr<Frame> frame_ = std::make_unique<Frame>();
  Palette palette_{};
};

// The inner block closes the stream, so the text is on disk before the first save. The second save
// finds 0002 taken and goes on to 0003.
TEST_F(SnapshotFilesTest, NumbersFilesInTurnAndSkipsTakenNames) {
  { std::ofstream(dir_ / "graf-0002.png") << "mine"; }
  SnapshotFiles files(dir_);

  EXPECT_EQ(files.save(*frame_, palette_).path, dir_ / "graf-0001.png");
  EXPECT_EQ(files.save(*frame_, palette_).path, dir_ / "graf-0003.png");

  std::ifstream kept(dir_ / "graf-0002.png");
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "mine") << "an existing file must never be written over";
  EXPECT_GT(std::filesystem::file_size(dir_ / "graf-0003.png"), 0u);
  EXPECT_FALSE(files.anyFailed());
}

TEST_F(SnapshotFilesTest, MissingDirectoryFailsWithoutAFile) {
  if (!testing::kPathsUseSlashes)
    GTEST_SKIP() << "its texts are POSIX ones: Windows refuses ESC in a name, and its paths hold "
                    "backslashes";
  // The name holds an escape sequence that clears a terminal's screen. The note has to spell the
  // ESC out as the four characters \x1B, so that printing it shows the name and does not run it.
  SnapshotFiles files(dir_ / "gone\x1B[2J");
  const SavedSnapshot saved = files.save(*frame_, palette_);
  EXPECT_TRUE(saved.path.empty());
  EXPECT_EQ(saved.failure, "No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "gone\x1B[2J"));
  EXPECT_TRUE(files.anyFailed());
  EXPECT_EQ(files.saveWithNote(*frame_, palette_),
            "graf: could not save the screen in " + dir_.string() +
                "/gone\\x1B[2J: No such file or directory\n");
}

}  // namespace
}  // namespace graf::host

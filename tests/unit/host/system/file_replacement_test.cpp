/*
 * Checks that a file written through FileReplacement shows up under its final name only once it is
 * put there, and that giving up or failing leaves the folder as it was. Tests write bytes, then
 * place them with replace, placeNew or replaceTarget, or let the object go, and read the folder
 * back. Three of them do so for both kinds of temporary.
 */
#include "host/system/file_replacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace graf::host {
namespace {

// Views the text without copying it, so the text must outlive the span; the literals passed here
// do.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr FileReplacement::Temporary kTemporaries[] = {FileReplacement::Temporary::kUnnamed,
                                                       FileReplacement::Temporary::kNamed};

TEST(FileReplacement, TheNewFileTakesTheNameOnlyWhenPutInPlace) {
  const testing::TempFolder folder;
  for (const auto temporary : kTemporaries) {
    folder.write("old.png", "old picture");
    FileReplacement file(folder.path(), ".png", temporary);
    ASSERT_FALSE(file.failed()) << file.failure();
    ASSERT_TRUE(file.write(bytesOf("new picture")));
    EXPECT_EQ(folder.read("old.png"), "old picture");
    ASSERT_TRUE(file.replace("old.png")) << file.failure();
    EXPECT_EQ(folder.read("old.png"), "new picture");
    // `file` is still alive here, so the placing itself, not the destructor, must have left
    // nothing beside the picture.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old.png"});
  }
}

TEST(FileReplacement, AnAbandonedFileLeavesTheOldOneAndNothingElse) {
  const testing::TempFolder folder;
  folder.write("old.png", "old picture");
  for (const auto temporary : kTemporaries) {
    {
      // Leaving the block destroys the object with its bytes unplaced, which is what abandons the
      // file; both constructors are tried, by folder and by target.
      FileReplacement beside(folder.path(), ".png", temporary);
      ASSERT_TRUE(beside.write(bytesOf("half a pic")));
    }
    {
      FileReplacement over(folder.path() / "old.png", temporary);
      ASSERT_TRUE(over.write(bytesOf("half a pic")));
    }
    EXPECT_EQ(folder.read("old.png"), "old picture");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old.png"});
  }
}

TEST(FileReplacement, ANewNameIsNeverTakenFromAnExistingFile) {
  const testing::TempFolder folder;
  folder.write("graf-0001.png", "mine");
  for (const auto temporary : kTemporaries) {
    FileReplacement file(folder.path(), ".png", temporary);
    ASSERT_TRUE(file.write(bytesOf("picture")));
    // A refused name must not use up the written bytes: the same object then goes to the next
    // number with its content whole.
    EXPECT_EQ(file.placeNew("graf-0001.png"), FileReplacement::Placed::kNameTaken);
    EXPECT_EQ(file.placeNew("graf-0002.png"), FileReplacement::Placed::kPlaced);
    EXPECT_EQ(folder.read("graf-0001.png"), "mine");
    EXPECT_EQ(folder.read("graf-0002.png"), "picture");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"graf-0001.png", "graf-0002.png"}));
    // Frees the name for the next kind of temporary, which would otherwise find it taken.
    std::filesystem::remove(folder.path() / "graf-0002.png");
  }
}

TEST(FileReplacement, AHeaderIsRewrittenWithoutMovingTheEnd) {
  const testing::TempFolder folder;
  FileReplacement file(folder.path() / "tune.wav", FileReplacement::Temporary::kNamed);
  ASSERT_TRUE(file.write(bytesOf("HEAD-body")));
  ASSERT_TRUE(file.writeAt(0, bytesOf("head")));
  // Must land after byte 9, the end of the body; had writeAt left the position at 4, the result
  // would be "head-more".
  ASSERT_TRUE(file.write(bytesOf("-more")));
  ASSERT_TRUE(file.replaceTarget()) << file.failure();
  EXPECT_EQ(folder.read("tune.wav"), "head-body-more");
}

// The reason is the system's own sentence, without its point, for a line of graf's.
TEST(FileReplacement, AFolderThatIsNotThereFailsWithTheSystemsReason) {
  const testing::TempFolder folder;
  FileReplacement file(folder.path() / "gone", ".png", FileReplacement::Temporary::kUnnamed);
  EXPECT_TRUE(file.failed());
  ASSERT_FALSE(file.failure().empty());
  EXPECT_NE(file.failure().back(), '.');
  // The constructor reports its failure through failed(), and later calls on the object return
  // false.
  EXPECT_FALSE(file.write(bytesOf("x")));
  EXPECT_FALSE(file.replace("x.png"));
}

}  // namespace
}  // namespace graf::host

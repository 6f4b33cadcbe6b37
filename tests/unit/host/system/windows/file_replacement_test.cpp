#include "host/system/file_replacement.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace graf::host {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(WindowsFileReplacement, TheNewFileTakesTheNameOnlyWhenPutInPlace) {
  const testing::TempFolder folder;
  folder.write("old.png", "old picture");
  for (const auto temporary :
       {FileReplacement::Temporary::kUnnamed, FileReplacement::Temporary::kNamed}) {
    FileReplacement file(folder.path(), ".png", temporary);
    ASSERT_FALSE(file.failed()) << file.failure();
    ASSERT_TRUE(file.write(bytesOf("new picture")));
    EXPECT_EQ(folder.read("old.png"), "old picture");
    ASSERT_TRUE(file.replace("old.png")) << file.failure();
    EXPECT_EQ(folder.read("old.png"), "new picture");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"old.png"});
    const DWORD attributes = GetFileAttributesW((folder.path() / "old.png").c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << "hidden only while it is written";
    folder.write("old.png", "old picture");
  }
}

TEST(WindowsFileReplacement, AnAbandonedFileLeavesTheOldOneAndNoStrayFile) {
  const testing::TempFolder folder;
  folder.write("old.png", "old picture");
  {
    FileReplacement file(folder.path() / "old.png", FileReplacement::Temporary::kNamed);
    ASSERT_TRUE(file.write(bytesOf("half a pic")));
  }
  EXPECT_EQ(folder.read("old.png"), "old picture");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"old.png"});
}

TEST(WindowsFileReplacement, ANewNameIsTakenOnlyWhereNoFileHasIt) {
  const testing::TempFolder folder;
  folder.write("graf-0001.png", "mine");
  FileReplacement file(folder.path(), ".png", FileReplacement::Temporary::kUnnamed);
  ASSERT_TRUE(file.write(bytesOf("picture")));
  EXPECT_EQ(file.placeNew("graf-0001.png"), FileReplacement::Placed::kNameTaken);
  EXPECT_EQ(file.placeNew("graf-0002.png"), FileReplacement::Placed::kPlaced);
  EXPECT_EQ(folder.read("graf-0001.png"), "mine");
  EXPECT_EQ(folder.read("graf-0002.png"), "picture");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"graf-0001.png", "graf-0002.png"}));
}

TEST(WindowsFileReplacement, AHeaderIsRewrittenWithoutMovingTheEnd) {
  const testing::TempFolder folder;
  FileReplacement file(folder.path() / "tune.wav", FileReplacement::Temporary::kNamed);
  ASSERT_TRUE(file.write(bytesOf("HEAD-body")));
  ASSERT_TRUE(file.writeAt(0, bytesOf("head")));
  ASSERT_TRUE(file.write(bytesOf("-more")));
  ASSERT_TRUE(file.replaceTarget()) << file.failure();
  EXPECT_EQ(folder.read("tune.wav"), "head-body-more");
}

TEST(WindowsFileReplacement, ADeviceIsWrittenIntoAsItIs) {
  FileReplacement file(fs::path("NUL"), FileReplacement::Temporary::kNamed);
  ASSERT_FALSE(file.failed()) << file.failure();
  EXPECT_TRUE(file.write(bytesOf("into nothing")));
  EXPECT_TRUE(file.replaceTarget());
}

TEST(WindowsFileReplacement, AFolderThatIsNotThereFailsWithTheSystemsReason) {
  const testing::TempFolder folder;
  FileReplacement file(folder.path() / "gone", ".png", FileReplacement::Temporary::kNamed);
  EXPECT_TRUE(file.failed());
  EXPECT_FALSE(file.failure().empty());
  EXPECT_NE(file.failure().back(), '.') << "the sentence's point is dropped";
}

}  // namespace
}  // namespace graf::host

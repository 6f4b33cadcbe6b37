/*
 * Replaces files through FileReplacement on Windows: once with each kind of temporary file,
 * checking the hidden attribute afterwards, and once with a device as the target. The order is
 * open, write, then replace, and failure() gives the reason when opening or replacing is refused.
 */
#include "host/system/file_replacement.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace graf::host {
namespace {

namespace fs = std::filesystem;

// The span only points into the text, so the text must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(WindowsFileReplacement, TheNewFileIsHiddenOnlyWhileItIsWritten) {
  const testing::TempFolder folder;
  folder.write("old.png", "old picture");
  for (const auto temporary :
       {FileReplacement::Temporary::kUnnamed, FileReplacement::Temporary::kNamed}) {
    FileReplacement file(folder.path(), ".png", temporary);
    ASSERT_FALSE(file.failed()) << file.failure();
    ASSERT_TRUE(file.write(bytesOf("new picture")));
    ASSERT_TRUE(file.replace("old.png")) << file.failure();
    const DWORD attributes = GetFileAttributesW((folder.path() / "old.png").c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << "hidden only while it is written";
    // The second round must again find the old picture to replace.
    folder.write("old.png", "old picture");
  }
}

TEST(WindowsFileReplacement, ADeviceIsWrittenIntoAsItIs) {
  // NUL swallows what is written, so the success of each call is all there is to check.
  FileReplacement file(fs::path("NUL"), FileReplacement::Temporary::kNamed);
  ASSERT_FALSE(file.failed()) << file.failure();
  EXPECT_TRUE(file.write(bytesOf("into nothing")));
  EXPECT_TRUE(file.replaceTarget());
}

}  // namespace
}  // namespace graf::host

/*
 * Saves and opens files through the fixture's file table in a real folder, covering what depends
 * on Windows itself: the hidden attribute, symbolic links and Unicode file names. What was written
 * is checked on the disk, not through the table, so a mistake made alike in writing and reading
 * can't hide.
 */
#include "host/system/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "support/system_files_fixture.h"

namespace graf::console {
namespace {

namespace fs = std::filesystem;
using FilesTest = testing::SystemFilesTest;

TEST_F(FilesTest, AReplacementIsHiddenOnlyWhileItIsWritten) {
  spit(start_ / "DEMO.GRF", "old");
  files_->OpenFile("demo.grf", 1, FileMode::kOutput);
  files_->WriteItem(1, "line");
  files_->CloseFile(1);
  // The attributes are read after CloseFile, the step that puts the replacement in place.
  const DWORD attributes = GetFileAttributesW((start_ / "DEMO.GRF").c_str());
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(FilesTest, LinksAreFollowedOnlyBeneathTheStartFolder) {
  spit(parent_ / "secret.grf", " 1 \r\n");
  spit(start_ / "inside.grf", " 2 \r\n");
  fs::create_directory(parent_ / "elsewhere");
  std::error_code ec;
  fs::create_symlink(parent_ / "secret.grf", start_ / "out.grf", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  fs::create_symlink(start_ / "inside.grf", start_ / "in.grf");
  fs::create_directory_symlink(parent_ / "elsewhere", start_ / "away");

  float value = 0;
  files_->OpenFile("in.grf", 2, FileMode::kInput);
  ReadField(*files_, 2, value);
  EXPECT_EQ(value, 2.0f);
  files_->CloseFile(2);
  // out.grf lies in the start folder but leads to its parent, so the link's target decides; in.grf
  // stays inside and reads 2.
  EXPECT_EQ(errorOf([&] { files_->OpenFile("out.grf", 2, FileMode::kInput); }), kPermissionDenied);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("out.grf", 1, FileMode::kOutput); }), kPermissionDenied);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("away\\new.grf", 1, FileMode::kOutput); }),
            kPermissionDenied);
  EXPECT_EQ(slurp(parent_ / "secret.grf"), " 1 \r\n");
  EXPECT_TRUE(fs::is_empty(parent_ / "elsewhere"));
}

TEST_F(FilesTest, ANameInCodePage437IsTheUnicodeNameOfTheFolder) {
  // 0x82 is é in code page 437.
  files_->OpenFile("caf\x82.grf", 1, FileMode::kOutput);
  files_->WriteItem(1, "x");
  files_->CloseFile(1);
  // The wide literal gives é by its Unicode number, so the expected name doesn't pass through the
  // conversion being tested.
  EXPECT_TRUE(fs::exists(start_ / fs::path(L"caf\u00e9.grf")));
}

}  // namespace
}  // namespace graf::console

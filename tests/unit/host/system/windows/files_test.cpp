/*
 * Drives FileTable over a real SystemFiles in a temporary folder and compares error numbers,
 * folder listings and file bytes with what is expected. Data goes from WriteItem through the table
 * and the host to the disk, and comes back by ReadField or by slurp, which bypasses both. The
 * table is built on a reference to the host, so the fixture creates the host first. A save takes
 * its file's name only on closing, so the tests of saving look at the disk around that step.
 */
#include "host/system/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "console/files/field_reader.h"
#include "console/files/file_table.h"
#include "support/file_fixture.h"

namespace graf::console {
namespace {

namespace fs = std::filesystem;
using testing::errorOf;

// Binary mode keeps the CR LF pairs that the tests compare. A file that can't be opened reads as
// an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before a comparison; capitals
  // come first, "Graf1.GRF" before "new.grf".
  std::sort(names.begin(), names.end());
  return names;
}

// A start folder inside a parent of its own, so that a file escaping it would show.
class WindowsFilesTest : public ::testing::Test {
 protected:
  WindowsFilesTest() {
    std::random_device random;
    // create_directory returns false for a folder that already exists, so the loop draws another
    // number until the folder is this test's own.
    do {
      parent_ = fs::temp_directory_path() / ("graf-files-" + std::to_string(random()));
    } while (!fs::create_directory(parent_));
    start_ = parent_ / "start";
    fs::create_directory(start_);
    host_ = std::make_unique<host::SystemFiles>(start_);
    files_ = std::make_unique<FileTable>(*host_, FileDevices{});
  }
  ~WindowsFilesTest() override {
    // The table goes before the host it refers to, and both before the folder, since files still
    // open can keep Windows from deleting it.
    files_.reset();
    host_.reset();
    std::error_code ignored;
    fs::remove_all(parent_, ignored);
  }

  fs::path parent_;
  fs::path start_;
  std::unique_ptr<host::SystemFiles> host_;
  std::unique_ptr<FileTable> files_;
};

TEST_F(WindowsFilesTest, OpeningErrorsOfTheRealFileSystem) {
  fs::create_directory(start_ / "sub");
  spit(start_ / "plain", "x");
  // A missing file and a missing folder give different numbers, and a file used as a folder counts
  // as a missing path. A folder opened as a file is an access error, whichever case its name is
  // typed in.
  const struct {
    std::string_view name;
    FileMode mode;
    int error;
  } cases[] = {
      {"none.grf", FileMode::kInput, kFileNotFound},
      {"nodir\\x.grf", FileMode::kInput, kPathNotFound},
      {"nodir\\x.grf", FileMode::kOutput, kPathNotFound},
      {"plain\\x.grf", FileMode::kOutput, kPathNotFound},
      {"sub", FileMode::kInput, kPathFileAccessError},
      {"SUB", FileMode::kOutput, kPathFileAccessError},
      {"c:\\", FileMode::kInput, kPathFileAccessError},
      {".grf", FileMode::kOutput, kBadFileName},
      {"gr?f.grf", FileMode::kInput, kBadFileName},
      {"s*\\x.grf", FileMode::kInput, kBadFileName},
      {"..\\x.grf", FileMode::kOutput, kBadFileName},
      {"d:x.grf", FileMode::kOutput, kDeviceUnavailable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { files_->OpenFile(c.name, 1, c.mode); }), c.error) << c.name;
    EXPECT_FALSE(files_->isOpen(1)) << c.name;
  }
  // Nothing was created anywhere by the refused names.
  EXPECT_EQ(namesIn(parent_), std::vector<std::string>{"start"});
  EXPECT_EQ(namesIn(start_), (std::vector<std::string>{"plain", "sub"}));
}

TEST_F(WindowsFilesTest, NamesAreFoundInAnyCaseAndNewFilesAreLowerCase) {
  fs::create_directory(start_ / "Data");
  spit(start_ / "Data" / "Graf1.GRF", " 7 \r\n");
  files_->OpenFile("data\\graf1.grf", 2, FileMode::kInput);
  float value = 0;
  ReadField(*files_, 2, value);
  EXPECT_EQ(value, 7.0f);
  files_->CloseFile(2);

  // The existing folder keeps its spelling, Data, while the file created in it gets the name
  // new.grf.
  files_->OpenFile("DATA\\NEW.GRF", 1, FileMode::kOutput);
  files_->WriteItem(1, "x");
  files_->CloseFile(1);
  EXPECT_EQ(namesIn(start_ / "Data"), (std::vector<std::string>{"Graf1.GRF", "new.grf"}));
  EXPECT_EQ(slurp(start_ / "Data" / "new.grf"), "x\r\n");
}

TEST_F(WindowsFilesTest, ASaveReplacesTheFileFoundKeepingItsNameAndLeavesNoStrayFile) {
  // The old file is longer than what replaces it, 2000 bytes against 1200, so a leftover tail
  // would show in the size.
  spit(start_ / "DEMO.GRF", std::string(2000, 'o'));
  files_->OpenFile("demo.grf", 1, FileMode::kOutput);
  for (int i = 0; i < 200; ++i) files_->WriteItem(1, "line");
  // Until the file is closed complete, the old graph is all there is under its name.
  EXPECT_EQ(slurp(start_ / "DEMO.GRF"), std::string(2000, 'o'));
  files_->CloseFile(1);
  // Each line is the 4 letters of "line" plus CR LF, 6 bytes, so 200 lines make 1200.
  EXPECT_EQ(slurp(start_ / "DEMO.GRF").size(), 200u * 6);
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"DEMO.GRF"});
  const DWORD attributes = GetFileAttributesW((start_ / "DEMO.GRF").c_str());
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u)
      << "the replacement is hidden only while written";
}

TEST_F(WindowsFilesTest, AnAbandonedSaveLeavesTheOldGraphAndNoStrayFile) {
  spit(start_ / "demo.grf", "old");
  const host::OpenResult opened = host_->open("C:\\DEMO.GRF", host::OpenMode::kWrite);
  ASSERT_EQ(opened.error, 0);
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  EXPECT_EQ(host_->write(opened.handle, bytes).bytes, 3u);
  EXPECT_EQ(host_->discard(opened.handle), 0);
  EXPECT_EQ(slurp(start_ / "demo.grf"), "old");
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"demo.grf"});
  // A new file that is abandoned is never created.
  const host::OpenResult fresh = host_->open("C:\\FRESH.GRF", host::OpenMode::kWrite);
  ASSERT_EQ(fresh.error, 0);
  // Destroying the host with a handle still open must count as abandoning the file, not as saving
  // it.
  host_.reset();
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"demo.grf"});
}

TEST_F(WindowsFilesTest, SavedBytesReadBackAcrossBlocks) {
  files_->OpenFile("big.grf", 1, FileMode::kOutput);
  // With CR LF the lines take 10 x 8, 90 x 9 and 200 x 10 bytes, 2890 in all. Each has its own
  // number, so a lost or repeated piece would show.
  for (int i = 0; i < 300; ++i) files_->WriteItem(1, "line " + std::to_string(i));
  files_->CloseFile(1);
  files_->OpenFile("big.grf", 2, FileMode::kInput);
  std::string text;
  for (int i = 0; i < 300; ++i) {
    ReadField(*files_, 2, text);
    ASSERT_EQ(text, "line " + std::to_string(i));
  }
  EXPECT_EQ(errorOf([&] { ReadField(*files_, 2, text); }), kInputPastEnd);
}

TEST_F(WindowsFilesTest, AReadOnlyFileRefusesOutputAndStaysAsItWas) {
  spit(start_ / "ro.grf", "x");
  SetFileAttributesW((start_ / "ro.grf").c_str(), FILE_ATTRIBUTE_READONLY);
  // Tries the attribute directly: where a read-only file still opens for writing, the refusal
  // can't be tested, and the probe's handle is closed before skipping.
  HANDLE probe = CreateFileW((start_ / "ro.grf").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    GTEST_SKIP() << "the read-only attribute does not stop this user here";
  }
  EXPECT_EQ(errorOf([&] { files_->OpenFile("ro.grf", 1, FileMode::kOutput); }),
            kPathFileAccessError);
  EXPECT_EQ(slurp(start_ / "ro.grf"), "x");
  // Cleared so that the attribute can't hinder the fixture's clean-up.
  SetFileAttributesW((start_ / "ro.grf").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, LinksAreFollowedOnlyBeneathTheStartFolder) {
  spit(parent_ / "secret.grf", " 1 \r\n");
  spit(start_ / "inside.grf", " 2 \r\n");
  fs::create_directory(parent_ / "elsewhere");
  std::error_code ec;
  // Creating symbolic links can need a privilege on Windows. The first link finds that out without
  // throwing, and the later ones rely on it.
  fs::create_symlink(parent_ / "secret.grf", start_ / "out.grf", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  fs::create_symlink(start_ / "inside.grf", start_ / "in.grf");
  fs::create_directory_symlink(parent_ / "elsewhere", start_ / "away");

  float value = 0;
  files_->OpenFile("in.grf", 2, FileMode::kInput);
  ReadField(*files_, 2, value);
  EXPECT_EQ(value, 2.0f);
  files_->CloseFile(2);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("out.grf", 2, FileMode::kInput); }), kPermissionDenied);
  // Output through a link is refused too, or a save could change a file outside the start folder.
  EXPECT_EQ(errorOf([&] { files_->OpenFile("out.grf", 1, FileMode::kOutput); }), kPermissionDenied);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("away\\new.grf", 1, FileMode::kOutput); }),
            kPermissionDenied);
  EXPECT_EQ(slurp(parent_ / "secret.grf"), " 1 \r\n");
  EXPECT_TRUE(fs::is_empty(parent_ / "elsewhere"));
}

TEST_F(WindowsFilesTest, PrintersAppendToTheirFileInTheStartFolder) {
  // Two rounds show that a second opening for output adds to the first page, where an ordinary
  // disk file would be replaced.
  for (int round = 0; round < 2; ++round) {
    files_->OpenFile("LPT1:", 1, FileMode::kOutput);
    files_->WriteItem(1, "page");
    files_->CloseFile(1);
  }
  // lpt1.prn itself would be the printer port to every other Windows program.
  EXPECT_EQ(slurp(start_ / "lpt1_.prn"), "page\r\npage\r\n");
}

TEST_F(WindowsFilesTest, NamesWindowsKeepsForDevicesAreDiskFilesOfTheirOwn) {
  for (const std::string_view name : {"nul.grf", "CON.GRF", "com1.grf"}) {
    files_->OpenFile(name, 1, FileMode::kOutput);
    files_->WriteItem(1, std::string(name));
    files_->CloseFile(1);
    files_->OpenFile(name, 2, FileMode::kInput);
    std::string text;
    ReadField(*files_, 2, text);
    files_->CloseFile(2);
    EXPECT_EQ(text, name);
  }
  EXPECT_EQ(errorOf([&] { files_->OpenFile("aux\\x.grf", 1, FileMode::kOutput); }), kPathNotFound);
  EXPECT_EQ(namesIn(start_), (std::vector<std::string>{"com1_.grf", "con_.grf", "nul_.grf"}));
}

TEST_F(WindowsFilesTest, ANameInCodePage437IsTheUnicodeNameOfTheFolder) {
  // 0x82 is é in code page 437.
  files_->OpenFile("caf\x82.grf", 1, FileMode::kOutput);
  files_->WriteItem(1, "x");
  files_->CloseFile(1);
  EXPECT_TRUE(fs::exists(start_ / fs::path(L"caf\u00e9.grf")));
}

TEST_F(WindowsFilesTest, AFailedCloseIsReported) {
  spit(start_ / "graf1.grf", " 1 \r\n");
  // No open returned this handle, so the host must answer with an error number instead of ignoring
  // it.
  EXPECT_EQ(host_->close(12345), kPathFileAccessError);
}

}  // namespace
}  // namespace graf::console

/*
 * Runs the same file table on the real POSIX file system, in a temporary directory made for each
 * test. Calls pass from FileTable through PosixFiles to the disk, and the outcome is read back
 * with plain streams. Pipes, closing failures and permission bits are covered along with names and
 * saved bytes. A last table checks the translation from errno values to the program's error
 * numbers without touching a file.
 */
#include "host/posix/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console/files/field_reader.h"
#include "console/files/file_table.h"
#include "host/posix/errno_mapping.h"
#include "support/file_fixture.h"

namespace graf::console {
namespace {

namespace fs = std::filesystem;
using testing::errorOf;

// Reads in binary so that line endings are compared as stored; a missing file gives an empty
// string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& path, std::string_view bytes) {
  // The stream lives only for this statement, so the file is closed when spit() returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A start directory inside a parent of its own, so that a file escaping it would show.
class PosixFilesTest : public ::testing::Test {
 protected:
  PosixFilesTest() {
    // mkdtemp() replaces the six X characters in place and creates the directory under that name,
    // so it needs a writable string and not a literal.
    std::string pattern = (fs::temp_directory_path() / "graf-files-XXXXXX").string();
    parent_ = mkdtemp(pattern.data());
    start_ = parent_ / "start";
    fs::create_directory(start_);
    host_ = std::make_unique<host::PosixFiles>(start_.string());
    files_ = std::make_unique<FileTable>(*host_, FileDevices{});
  }
  ~PosixFilesTest() override {
    // The table holds on to the host, so it is released first; files still open are dealt with
    // before the directory goes.
    files_.reset();
    host_.reset();
    fs::remove_all(parent_);
  }

  fs::path parent_;
  fs::path start_;
  std::unique_ptr<host::PosixFiles> host_;
  std::unique_ptr<FileTable> files_;
};

TEST_F(PosixFilesTest, OpeningErrorsOfTheRealFileSystem) {
  fs::create_directory(start_ / "sub");
  spit(start_ / "plain", "x");
  // Names follow DOS rules although the disk would accept more: a second dot, a wildcard or ..
  // makes a bad name. A file in the place of a directory gives kPathNotFound, and a drive other
  // than C: is unavailable.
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
      {"a.b.grf", FileMode::kOutput, kBadFileName},
      {"gr?f.grf", FileMode::kInput, kBadFileName},
      {"..\\x.grf", FileMode::kOutput, kBadFileName},
      {"\\..\\x.grf", FileMode::kOutput, kBadFileName},
      {"d:x.grf", FileMode::kOutput, kDeviceUnavailable},
      {"d:\\x.grf", FileMode::kInput, kDeviceUnavailable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { files_->OpenFile(c.name, 1, c.mode); }), c.error) << c.name;
    // Number 1 serves every row, so a failed open must not keep it.
    EXPECT_FALSE(files_->isOpen(1)) << c.name;
  }
  // Nothing was created anywhere by the refused names.
  EXPECT_EQ(std::distance(fs::directory_iterator(parent_), fs::directory_iterator()), 1);
  // The directory sub and the file plain, both made above.
  EXPECT_EQ(std::distance(fs::directory_iterator(start_), fs::directory_iterator()), 2);
}

TEST_F(PosixFilesTest, AReadOnlyFileRefusesOutput) {
  // For root the open would succeed whatever the bits say.
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  spit(start_ / "ro.grf", "x");
  fs::permissions(start_ / "ro.grf", fs::perms::owner_read);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("ro.grf", 1, FileMode::kOutput); }),
            kPathFileAccessError);
}

TEST_F(PosixFilesTest, AnOpenNumberOrTheSameFileForOutputTwiceIsAlreadyOpen) {
  files_->OpenFile("graf1.grf", 1, FileMode::kOutput);
  // The number is what clashes here, since the name is a different one.
  EXPECT_EQ(errorOf([&] { files_->OpenFile("other.grf", 1, FileMode::kOutput); }),
            kFileAlreadyOpen);
  // Number 2 is free, but the name in other letters leads to the file already open for output.
  EXPECT_EQ(errorOf([&] { files_->OpenFile("GRAF1.GRF", 2, FileMode::kOutput); }),
            kFileAlreadyOpen);
  EXPECT_FALSE(files_->isOpen(2));
}

TEST_F(PosixFilesTest, NamesAreFoundInAnyCaseAndNewFilesAreLowerCase) {
  fs::create_directory(start_ / "Data");
  spit(start_ / "Data" / "Graf1.GRF", " 7 \r\n");
  files_->OpenFile("data\\graf1.grf", 2, FileMode::kInput);
  float value = 0;
  ReadField(*files_, 2, value);
  EXPECT_EQ(value, 7.0f);
  files_->CloseFile(2);

  files_->OpenFile("DATA\\NEW.GRF", 1, FileMode::kOutput);
  files_->WriteItem(1, "x");
  files_->CloseFile(1);
  EXPECT_EQ(slurp(start_ / "Data" / "new.grf"), "x\r\n");
  // Creating a file beside it must not touch the one that was only read.
  EXPECT_EQ(slurp(start_ / "Data" / "Graf1.GRF"), " 7 \r\n");
}

TEST_F(PosixFilesTest, SavingOverALongerFileLeavesExactlyTheNewBytes) {
  // The new text is 8 bytes, so without cutting the file short most of these 2000 would remain
  // behind it.
  spit(start_ / "graf1.grf", std::string(2000, 'x'));
  files_->OpenFile("GRAF1.grf", 1, FileMode::kOutput);
  // A number is written with a space on each side, a string as it is, and both end with \r\n.
  files_->WriteItem(1, 1.0f);
  files_->WriteItem(1, "a");
  files_->CloseAllFiles();
  EXPECT_EQ(slurp(start_ / "graf1.grf"), " 1 \r\na\r\n");
}

TEST_F(PosixFilesTest, SavedBytesReadBackAcrossBlocks) {
  files_->OpenFile("big.grf", 1, FileMode::kOutput);
  // Every line differs, so a piece lost or repeated between two reads shows at once. Together they
  // make 2890 bytes.
  for (int i = 0; i < 300; ++i) files_->WriteItem(1, "line " + std::to_string(i));
  files_->CloseFile(1);
  files_->OpenFile("big.grf", 2, FileMode::kInput);
  std::string text;
  for (int i = 0; i < 300; ++i) {
    ReadField(*files_, 2, text);
    ASSERT_EQ(text, "line " + std::to_string(i));
  }
  // The end of the file is an error of its own, not an empty field.
  EXPECT_EQ(errorOf([&] { ReadField(*files_, 2, text); }), kInputPastEnd);
}

TEST_F(PosixFilesTest, APipeIsADevice) {
  // Nobody has the other end open. A blocking open for reading would wait here forever, so the
  // host must open without waiting.
  ASSERT_EQ(mkfifo((start_ / "pipe.grf").c_str(), 0666), 0);
  const host::OpenResult opened = host_->open("C:\\PIPE.GRF", host::OpenMode::kRead);
  ASSERT_EQ(opened.error, 0);
  EXPECT_TRUE(host_->isDevice(opened.handle));
  EXPECT_EQ(host_->close(opened.handle), 0);
  // Writing to a pipe that nobody reads finds no unit.
  EXPECT_EQ(host_->open("C:\\PIPE.GRF", host::OpenMode::kWrite).error,
            host::error_number::kDeviceUnavailable);
}

// A local disk never fails a close, so the descriptor is taken away behind the host's back:
// the one close failure a test can cause. The handle of a file open for reading is its
// descriptor.
TEST_F(PosixFilesTest, AFailedCloseIsReported) {
  spit(start_ / "graf1.grf", " 1 \r\n");
  const host::OpenResult opened = host_->open("C:\\GRAF1.GRF", host::OpenMode::kRead);
  ASSERT_EQ(opened.error, 0);
  // Works only because the handle is the descriptor itself; the host's own close then finds it
  // already closed and must pass the failure on.
  ASSERT_EQ(::close(opened.handle), 0);
  EXPECT_EQ(host_->close(opened.handle), kPathFileAccessError);
}

TEST_F(PosixFilesTest, PrintersAppendToTheirFileInTheStartDirectory) {
  // Opening the printer again must continue after the first page instead of starting the file
  // over.
  for (int round = 0; round < 2; ++round) {
    files_->OpenFile("LPT1:", 1, FileMode::kOutput);
    files_->WriteItem(1, "page");
    files_->CloseFile(1);
  }
  EXPECT_EQ(slurp(start_ / "lpt1.prn"), "page\r\npage\r\n");
}

TEST(ErrnoMapping, HostFailuresBecomeTheNumbersOfTheFailureTable) {
  using host::FileStep;
  // The step counts as much as the errno: EACCES is kPathFileAccessError on a disk transfer but
  // kDeviceIoError on a device, and ENOSPC becomes kDiskFull only once bytes are being
  // transferred. The EXDEV rows show the fallback of three steps.
  const struct {
    int host_errno;
    FileStep step;
    int error;
  } cases[] = {
      {ENOENT, FileStep::kOpenForReading, kFileNotFound},
      {ENOTDIR, FileStep::kOpenForWriting, kPathNotFound},
      {EACCES, FileStep::kOpenForWriting, kPathFileAccessError},
      {EISDIR, FileStep::kOpenForReading, kPathFileAccessError},
      {EROFS, FileStep::kOpenForWriting, kPermissionDenied},
      {ETXTBSY, FileStep::kOpenForWriting, kPermissionDenied},
      {ENOSPC, FileStep::kOpenForWriting, kTooManyFiles},
      {ENOSPC, FileStep::kDiskTransfer, kDiskFull},
      {EMFILE, FileStep::kOpenForReading, kFileNotFound},
      {EMFILE, FileStep::kOpenForWriting, kTooManyFiles},
      {EIO, FileStep::kDiskTransfer, kDeviceIoError},
      {EACCES, FileStep::kDiskTransfer, kPathFileAccessError},
      {EACCES, FileStep::kDeviceTransfer, kDeviceIoError},
      {ENXIO, FileStep::kOpenForWriting, kDeviceUnavailable},
      {ENAMETOOLONG, FileStep::kOpenForReading, kBadFileName},
      {ENOMEM, FileStep::kOpenForReading, kOutOfMemory},
      {EXDEV, FileStep::kOpenForReading, kFileNotFound},  // any other refusal
      {EXDEV, FileStep::kOpenForWriting, kTooManyFiles},
      {EXDEV, FileStep::kDiskTransfer, kPathFileAccessError},
  };
  // Goes on after a mismatch, so the errno and the step are printed to identify the row.
  for (const auto& c : cases)
    EXPECT_EQ(host::errorNumberFor(c.host_errno, c.step), c.error)
        << c.host_errno << " at step " << static_cast<int>(c.step);
}

}  // namespace
}  // namespace graf::console

#include "host/system/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/system_files_fixture.h"
#include "system_facts.h"

namespace graf::console {
namespace {

namespace fs = std::filesystem;
using FilesTest = testing::SystemFilesTest;

TEST_F(FilesTest, OpeningErrorsOfTheRealFileSystem) {
  fs::create_directory(start_ / "sub");
  spit(start_ / "plain", "x");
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
      // A folder named with a pattern: a name like any other where names hold any byte,
      // one the system cannot hold elsewhere.
      {"s*\\x.grf", FileMode::kInput, testing::kNamesHoldAnyBytes ? kPathNotFound : kBadFileName},
      {"..\\x.grf", FileMode::kOutput, kBadFileName},
      {"\\..\\x.grf", FileMode::kOutput, kBadFileName},
      {"d:x.grf", FileMode::kOutput, kDeviceUnavailable},
      {"d:\\x.grf", FileMode::kInput, kDeviceUnavailable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { files_->OpenFile(c.name, 1, c.mode); }), c.error) << c.name;
    EXPECT_FALSE(files_->isOpen(1)) << c.name;
  }
  // Nothing was created anywhere by the refused names.
  EXPECT_EQ(namesIn(parent_), std::vector<std::string>{"start"});
  EXPECT_EQ(namesIn(start_), (std::vector<std::string>{"plain", "sub"}));
}

TEST_F(FilesTest, AnOpenNumberOrTheSameFileForOutputTwiceIsAlreadyOpen) {
  files_->OpenFile("graf1.grf", 1, FileMode::kOutput);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("other.grf", 1, FileMode::kOutput); }),
            kFileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { files_->OpenFile("GRAF1.GRF", 2, FileMode::kOutput); }),
            kFileAlreadyOpen);
  EXPECT_FALSE(files_->isOpen(2));
}

TEST_F(FilesTest, NamesAreFoundInAnyCaseAndNewFilesAreLowerCase) {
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
  EXPECT_EQ(namesIn(start_ / "Data"), (std::vector<std::string>{"Graf1.GRF", "new.grf"}));
  EXPECT_EQ(slurp(start_ / "Data" / "new.grf"), "x\r\n");
  EXPECT_EQ(slurp(start_ / "Data" / "Graf1.GRF"), " 7 \r\n");
}

TEST_F(FilesTest, SavingOverALongerFileLeavesExactlyTheNewBytes) {
  spit(start_ / "graf1.grf", std::string(2000, 'x'));
  files_->OpenFile("GRAF1.grf", 1, FileMode::kOutput);
  files_->WriteItem(1, 1.0f);
  files_->WriteItem(1, "a");
  files_->CloseAllFiles();
  EXPECT_EQ(slurp(start_ / "graf1.grf"), " 1 \r\na\r\n");
}

TEST_F(FilesTest, ASaveReplacesTheFileFoundKeepingItsNameAndLeavesNoStrayFile) {
  spit(start_ / "DEMO.GRF", std::string(2000, 'o'));
  files_->OpenFile("demo.grf", 1, FileMode::kOutput);
  for (int i = 0; i < 200; ++i) files_->WriteItem(1, "line");
  // Until the file is closed complete, the old graph is all there is under its name.
  EXPECT_EQ(slurp(start_ / "DEMO.GRF"), std::string(2000, 'o'));
  files_->CloseFile(1);
  EXPECT_EQ(slurp(start_ / "DEMO.GRF").size(), 200u * 6);
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"DEMO.GRF"});
}

TEST_F(FilesTest, AnAbandonedSaveLeavesTheOldGraphAndNoStrayFile) {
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
  host_.reset();
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"demo.grf"});
}

// Whatever the rename of a save could do, a file the user may not write is refused and
// keeps its bytes and its marks (no write bit at all on POSIX, root too; the read-only
// attribute on Windows); a printer's file too.
TEST_F(FilesTest, AFileTheUserMayNotWriteIsRefusedAndKeptAsItWas) {
  const std::string printer = testing::kDeviceNamesAreKept ? "lpt1_.prn" : "lpt1.prn";
  for (const std::string& file : {std::string("ro.grf"), printer}) {
    spit(start_ / file, "old");
    testing::setFileMarks(start_ / file, testing::kReadOnlyMarks);
  }
  const struct {
    std::string_view name;
    std::string file;
  } cases[] = {{"ro.grf", "ro.grf"}, {"RO.GRF", "ro.grf"}, {"LPT1:", printer}};
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { files_->OpenFile(c.name, 1, FileMode::kOutput); }),
              kPathFileAccessError)
        << c.name;
    EXPECT_FALSE(files_->isOpen(1)) << c.name;
    EXPECT_EQ(slurp(start_ / c.file), "old") << c.name;
    EXPECT_EQ(testing::fileMarks(start_ / c.file), testing::kReadOnlyMarks) << c.name;
  }
  EXPECT_EQ(namesIn(start_), (std::vector<std::string>{printer, "ro.grf"}));
  // So that the folder can go.
  for (const std::string& file : {std::string("ro.grf"), printer})
    testing::setFileMarks(start_ / file, testing::kKeptMarks);
}

TEST_F(FilesTest, AReplacedGraphKeepsItsMarks) {
  spit(start_ / "demo.grf", "old");
  testing::setFileMarks(start_ / "demo.grf", testing::kKeptMarks);
  files_->OpenFile("DEMO.GRF", 1, FileMode::kOutput);
  files_->WriteItem(1, "new");
  files_->CloseFile(1);
  EXPECT_EQ(slurp(start_ / "demo.grf"), "new\r\n");
  EXPECT_EQ(testing::fileMarks(start_ / "demo.grf"), testing::kKeptMarks);
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"demo.grf"});
}

// A save that cannot take its file's place (a folder stands there by the time it is
// closed) is refused at the close, and leaves no new or half-written file beside it.
TEST_F(FilesTest, ASaveThatCannotTakeItsPlaceLeavesNoStrayFile) {
  files_->OpenFile("demo.grf", 1, FileMode::kOutput);
  files_->WriteItem(1, "new");
  fs::create_directory(start_ / "demo.grf");
  spit(start_ / "demo.grf" / "inside", "x");
  EXPECT_EQ(errorOf([&] { files_->CloseFile(1); }), kPathFileAccessError);
  EXPECT_FALSE(files_->isOpen(1));
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"demo.grf"});
  EXPECT_EQ(namesIn(start_ / "demo.grf"), std::vector<std::string>{"inside"});
}

// A folder typed with trailing blanks is the folder where the system drops them from
// names; elsewhere the blanks are part of its name.
TEST_F(FilesTest, TrailingBlanksOfAFolderAreAsTheSystemHasThem) {
  fs::create_directory(start_ / "Data");
  spit(start_ / "Data" / "x.grf", " 3 \r\n");
  EXPECT_EQ(errorOf([&] { files_->OpenFile("data  \\x.grf", 2, FileMode::kInput); }),
            testing::kTrailingBlanksDropped ? 0 : kPathNotFound);
  files_->CloseAllFiles();
}

// A disk filled to the brim: the save is "Disk full", its file number is free again, and
// the old graph stays with nothing beside it.
TEST_F(FilesTest, AFullDiskLeavesTheOldGraphAndNoStrayFile) {
  std::string why;
  const auto disk = testing::smallDisk(parent_ / "disk", why);
  if (!disk) GTEST_SKIP() << why;
  {
    const std::string old = " 1 \r\nold\r\n 5 \r\n";
    spit(*disk / "demo.grf", old);
    {
      std::ofstream filler(*disk / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size())) {
      }
    }
    host::SystemFiles host(*disk);
    FileTable files(host, FileDevices{});
    EXPECT_EQ(errorOf([&] {
                files.OpenFile("demo.grf", 1, FileMode::kOutput);
                for (int i = 0; i < 1000; ++i) files.WriteItem(1, "a longer graph");
                files.CloseAllFiles();
              }),
              kDiskFull);
    EXPECT_FALSE(files.isOpen(1));
    EXPECT_EQ(slurp(*disk / "demo.grf"), old);
    EXPECT_EQ(namesIn(*disk), (std::vector<std::string>{"demo.grf", "filler"}));
  }
  testing::releaseSmallDisk(*disk);
}

TEST_F(FilesTest, SavedBytesReadBackAcrossBlocks) {
  files_->OpenFile("big.grf", 1, FileMode::kOutput);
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

// Where the system keeps a name for a device, the file is a disk file of its own beside
// it (lpt1.prn itself would be the printer port to every other Windows program).
TEST_F(FilesTest, DeviceNamesAreDiskFilesAndPrintersAppendToTheirFile) {
  const bool kept = testing::kDeviceNamesAreKept;
  const struct {
    std::string_view name;
    std::string file;
  } cases[] = {
      {"nul.grf", kept ? "nul_.grf" : "nul.grf"},
      {"CON.GRF", kept ? "con_.grf" : "con.grf"},
      {"com1.grf", kept ? "com1_.grf" : "com1.grf"},
  };
  for (const auto& c : cases) {
    files_->OpenFile(c.name, 1, FileMode::kOutput);
    files_->WriteItem(1, std::string(c.name));
    files_->CloseFile(1);
    files_->OpenFile(c.name, 2, FileMode::kInput);
    std::string text;
    ReadField(*files_, 2, text);
    files_->CloseFile(2);
    EXPECT_EQ(text, c.name);
    EXPECT_EQ(slurp(start_ / c.file), std::string(c.name) + "\r\n") << c.name;
  }
  EXPECT_EQ(errorOf([&] { files_->OpenFile("aux\\x.grf", 1, FileMode::kOutput); }), kPathNotFound);
  for (int round = 0; round < 2; ++round) {
    files_->OpenFile("LPT1:", 1, FileMode::kOutput);
    files_->WriteItem(1, "page");
    files_->CloseFile(1);
  }
  EXPECT_EQ(slurp(start_ / (kept ? "lpt1_.prn" : "lpt1.prn")), "page\r\npage\r\n");
}

TEST_F(FilesTest, ClosingAHandleThatIsNotOpenIsReported) {
  EXPECT_EQ(host_->close(12345), kPathFileAccessError);
  EXPECT_EQ(host_->discard(12345), kPathFileAccessError);
}

}  // namespace
}  // namespace graf::console

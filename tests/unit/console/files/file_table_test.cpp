/*
 * Drives the table of numbered files against a fake disk, screen and keyboard and checks the bytes
 * that arrive and the errors raised. Items written to a disk file gather in a 512-byte buffer that
 * goes to the host when more room is needed or at closing, while devices get their bytes singly.
 * Faults are set on the fake disk between calls, and errorOf turns a raised error into its number,
 * or 0 for none. The recurring question is whether a failure leaves the file number open or free.
 */
#include "console/files/file_table.h"

#include <gtest/gtest.h>

#include "console/files/field_reader.h"
#include "support/file_fixture.h"

namespace graf::console {
namespace {

using testing::errorOf;
using testing::FileFixture;

// A number that is not negative gets a blank in front, and numbers get a blank behind; texts go
// out unquoted, commas included. The lines take 5 + 5 + 8 + 5 + 5 + 5 + 5 = 38 bytes with their
// line ends.
TEST(FileTable, WritesTheCountTextsAndValuesAsThirtyEightBytes) {
  FileFixture f;
  f.files.OpenFile("graf1.grf", 1, FileMode::kOutput);
  f.files.WriteItem(1, 3.0f);
  const std::pair<std::string_view, float> columns[] = {
      {"abc", 12.5f}, {"x y", -3.0f}, {"a,b", 0.0f}};
  for (const auto& [text, value] : columns) {
    f.files.WriteItem(1, text);
    f.files.WriteItem(1, value);
  }
  f.files.CloseAllFiles();
  EXPECT_EQ(f.disk.files["C:\\GRAF1.GRF"], " 3 \r\nabc\r\n 12.5 \r\nx y\r\n-3 \r\na,b\r\n 0 \r\n");
  EXPECT_EQ(f.disk.files["C:\\GRAF1.GRF"].size(), 38u);
}

TEST(FileTable, BytesReachTheHostInBlocksOf512AndTheRestAtClosing) {
  FileFixture f;
  f.files.OpenFile("big", 1, FileMode::kOutput);
  for (int i = 0; i < 60; ++i) f.files.WriteItem(1, "12345678");  // 600 bytes
  // Eight characters and CR LF make 10 bytes an item, 600 in all: one full block has gone out and
  // 88 bytes wait for the close.
  EXPECT_EQ(f.disk.write_sizes, (std::vector<std::size_t>{512}));
  f.files.CloseFile(1);
  EXPECT_EQ(f.disk.write_sizes, (std::vector<std::size_t>{512, 88}));
  EXPECT_EQ(f.disk.files["C:\\BIG"].size(), 600u);
  EXPECT_FALSE(f.files.isOpen(1));
}

TEST(FileTable, AnExistingFileIsKeptUntilTheFirstWriteBackAndThenHoldsOnlyTheNewBytes) {
  FileFixture f;
  f.disk.files["C:\\OLD.GRF"] = std::string(1000, 'x');
  f.files.OpenFile("old.grf", 1, FileMode::kOutput);
  f.files.WriteItem(1, "new");
  // The five new bytes are still in the buffer. The old contents are cut off at the first
  // write-back, so a run abandoned before it loses nothing.
  EXPECT_EQ(f.disk.files["C:\\OLD.GRF"], std::string(1000, 'x'));
  f.files.CloseFile(1);
  EXPECT_EQ(f.disk.files["C:\\OLD.GRF"], "new\r\n");
}

// Closing has to cut the old contents off even though there are no bytes to write.
TEST(FileTable, AnExistingFileClosedWithNothingWrittenIsEmptied) {
  FileFixture f;
  f.disk.files["C:\\OLD.GRF"] = "old contents";
  f.files.OpenFile("old.grf", 1, FileMode::kOutput);
  f.files.CloseFile(1);
  EXPECT_EQ(f.disk.files["C:\\OLD.GRF"], "");
}

TEST(FileTable, OpeningErrorsLeaveTheNumberFree) {
  const struct {
    std::string_view what;
    std::string_view name;
    int number;
    FileMode mode;
    int error;
  } cases[] = {
      {"empty name", "", 1, FileMode::kInput, kBadFileNameOrNumber},
      {"empty typed name", ".grf", 1, FileMode::kOutput, kBadFileName},
      {"point in typed name", "a.b.grf", 1, FileMode::kOutput, kBadFileName},
      {"star", "*.grf", 1, FileMode::kInput, kBadFileName},
      {"name error before number", "a+b", 0, FileMode::kInput, kBadFileName},
      {"number 0", "x", 0, FileMode::kOutput, kBadFileNameOrNumber},
      {"number 256", "x", 256, FileMode::kOutput, kBadFileNameOrNumber},
      {"missing for input", "none.grf", 2, FileMode::kInput, kFileNotFound},
      {"other drive", "d:x.grf", 2, FileMode::kInput, kDeviceUnavailable},
      {"other drive, rooted", "d:\\x.grf", 2, FileMode::kOutput, kDeviceUnavailable},
      {"pipe", "PIPE:", 3, FileMode::kOutput, kDeviceUnavailable},
      {"serial port", "com1:9600", 3, FileMode::kInput, kDeviceUnavailable},
      {"keyboard for output", "KYBD:", 3, FileMode::kOutput, kBadFileMode},
      {"screen for input", "scrn:", 3, FileMode::kInput, kBadFileMode},
      {"printer for input", "LPT1:", 3, FileMode::kInput, kBadFileMode},
  };
  for (const auto& c : cases) {
    FileFixture f;
    EXPECT_EQ(errorOf([&] { f.files.OpenFile(c.name, c.number, c.mode); }), c.error) << c.what;
    EXPECT_FALSE(f.files.isOpen(c.number)) << c.what;
    // A refused open must not leave a host handle behind, even where the host was already asked.
    EXPECT_EQ(f.disk.openHandles(), 0u) << c.what;
  }
}

// Two inputs may share a file, but an output may not join one that is open. "./a.grf" is
// recognised as the same file as "a.grf", so the comparison uses the resolved name.
TEST(FileTable, ANumberOrAnOutputFileCannotBeOpenedTwice) {
  FileFixture f;
  f.disk.files["C:\\A.GRF"] = "1";
  f.files.OpenFile("a.grf", 1, FileMode::kInput);
  EXPECT_EQ(errorOf([&] { f.files.OpenFile("b.grf", 1, FileMode::kOutput); }), kFileAlreadyOpen);
  EXPECT_EQ(errorOf([&] { f.files.OpenFile("A.GRF", 2, FileMode::kInput); }), 0);
  EXPECT_EQ(errorOf([&] { f.files.OpenFile("./a.grf", 3, FileMode::kOutput); }), kFileAlreadyOpen);
  EXPECT_FALSE(f.files.isOpen(3));
}

TEST(FileTable, ItemsAndFieldsNeedAFileOpenInTheirMode) {
  FileFixture f;
  f.disk.files["C:\\IN"] = "x\r\n";
  f.files.OpenFile("out", 1, FileMode::kOutput);
  f.files.OpenFile("in", 2, FileMode::kInput);
  std::string text;
  float value = 0;
  // The two directions differ: writing to an input file is a bad mode, while reading from an
  // output file reports the end of input. Closing a number that is not open does nothing.
  const struct {
    std::string_view what;
    std::function<void()> operation;
    int error;
  } cases[] = {
      {"text to input file", [&] { f.files.WriteItem(2, "x"); }, kBadFileMode},
      {"number to input file", [&] { f.files.WriteItem(2, 1.0f); }, kBadFileMode},
      {"text to closed number", [&] { f.files.WriteItem(3, "x"); }, kBadFileNameOrNumber},
      {"number to number 0", [&] { f.files.WriteItem(0, 1.0f); }, kBadFileNameOrNumber},
      {"text from output file", [&] { ReadField(f.files, 1, text); }, kInputPastEnd},
      {"number from output file", [&] { ReadField(f.files, 1, value); }, kInputPastEnd},
      {"field from closed number", [&] { ReadField(f.files, 3, text); }, kBadFileNameOrNumber},
      {"field from number 300", [&] { ReadField(f.files, 300, value); }, kBadFileNameOrNumber},
      {"closing a closed number", [&] { f.files.CloseFile(3); }, 0},
      {"closing number 0", [&] { f.files.CloseFile(0); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.operation), c.error) << c.what;
  EXPECT_TRUE(f.files.isOpen(1));
  EXPECT_TRUE(f.files.isOpen(2));
}

TEST(FileTable, DiskFullAtAWriteBackClosesTheFileAndFreesItsNumber) {
  FileFixture f;
  f.disk.free_bytes = 100;
  f.files.OpenFile("full", 1, FileMode::kOutput);
  int error = 0;
  // Nothing fails while items only fill the buffer. The 52nd item takes the total from 510 to 520
  // bytes, which forces a block out, and 512 bytes do not fit into 100.
  for (int i = 0; i < 60 && error == 0; ++i)
    error = errorOf([&] { f.files.WriteItem(1, "12345678"); });
  EXPECT_EQ(error, kDiskFull);
  EXPECT_FALSE(f.files.isOpen(1));
  EXPECT_EQ(f.disk.openHandles(), 0u);
  // Opening on the same number shows that the failed file really gave it up.
  EXPECT_EQ(errorOf([&] { f.files.OpenFile("other", 1, FileMode::kOutput); }), 0);
}

TEST(FileTable, DiskFullAtClosingClosesTheFileAndIsReported) {
  FileFixture f;
  // The item needs 8 bytes with its line end and is accepted into the buffer; the lack of room
  // shows only at the close.
  f.disk.free_bytes = 3;
  f.files.OpenFile("full", 1, FileMode::kOutput);
  f.files.WriteItem(1, "abcdef");
  EXPECT_EQ(errorOf([&] { f.files.CloseAllFiles(); }), kDiskFull);
  EXPECT_FALSE(f.files.isOpen(1));
  EXPECT_EQ(f.disk.openHandles(), 0u);
}

TEST(FileTable, EveryFileIsClosedEvenWhenOneFailsToWriteBack) {
  FileFixture f;
  f.files.OpenFile("a", 1, FileMode::kOutput);
  f.files.OpenFile("b", 2, FileMode::kOutput);
  f.files.WriteItem(1, "first");
  f.files.WriteItem(2, "second");
  // The room goes to zero after both items are buffered, so both closes fail, yet a single error
  // is raised once both files are closed.
  f.disk.free_bytes = 0;
  EXPECT_EQ(errorOf([&] { f.files.CloseAllFiles(); }), kDiskFull);
  EXPECT_FALSE(f.files.isOpen(1));
  EXPECT_FALSE(f.files.isOpen(2));
  EXPECT_EQ(f.disk.openHandles(), 0u);
}

TEST(FileTable, HostRefusalsRaiseTheirErrorAndKeepTheFileUnlessClosing) {
  FileFixture f;
  f.disk.open_error = kPermissionDenied;
  EXPECT_EQ(errorOf([&] { f.files.OpenFile("locked", 1, FileMode::kOutput); }), kPermissionDenied);
  EXPECT_FALSE(f.files.isOpen(1));
  f.disk.open_error = 0;

  f.files.OpenFile("locked", 1, FileMode::kOutput);
  // Sixty-four items of 8 bytes fill the buffer exactly without sending it, so the next item must
  // first cut off the old contents and then write the block. The two refusals below stop it at
  // those two steps in turn.
  for (int i = 0; i < 64; ++i) f.files.WriteItem(1, "123456");  // exactly 512 bytes
  f.disk.truncate_error = kPermissionDenied;
  EXPECT_EQ(errorOf([&] { f.files.WriteItem(1, "x"); }), kPermissionDenied);
  // Unlike a full disk, a refusal by the host leaves the file open with its buffer intact, so the
  // write can be tried again.
  EXPECT_TRUE(f.files.isOpen(1));
  f.disk.truncate_error = 0;
  f.disk.write_error = kPathFileAccessError;
  EXPECT_EQ(errorOf([&] { f.files.WriteItem(1, "x"); }), kPathFileAccessError);
  EXPECT_TRUE(f.files.isOpen(1));
  // Once the host takes bytes again nothing was lost and nothing doubled.
  f.disk.write_error = 0;
  f.files.WriteItem(1, "y");
  f.files.CloseFile(1);
  // The full block and "y" with its line end. The two refused items "x" left nothing behind.
  EXPECT_EQ(f.disk.files["C:\\LOCKED"].size(), 512u + 3u);

  f.files.OpenFile("locked", 1, FileMode::kOutput);
  // A refusal at closing still frees the number, since there is no later close to try again.
  f.disk.close_error = kPermissionDenied;
  EXPECT_EQ(errorOf([&] { f.files.CloseFile(1); }), kPermissionDenied);
  EXPECT_FALSE(f.files.isOpen(1));
}

TEST(FileTable, ARefusedReadRaisesItsErrorAndKeepsTheFile) {
  FileFixture f;
  f.disk.files["C:\\IN"] = "x\r\n";
  f.files.OpenFile("in", 2, FileMode::kInput);
  f.disk.read_error = kPathFileAccessError;
  std::string text;
  EXPECT_EQ(errorOf([&] { ReadField(f.files, 2, text); }), kPathFileAccessError);
  EXPECT_TRUE(f.files.isOpen(2));
  // The failed read used up no bytes, so the same field comes back whole.
  f.disk.read_error = 0;
  ReadField(f.files, 2, text);
  EXPECT_EQ(text, "x");
}

TEST(FileTable, AHostDeviceIsWrittenByteByByteAndFailsWithDeviceErrors) {
  FileFixture f;
  f.disk.devices = {"C:\\TTY"};
  f.files.OpenFile("tty", 1, FileMode::kOutput);
  f.files.WriteItem(1, "ab");
  // Two letters, the carriage return and the line feed each go out as a write of their own.
  EXPECT_EQ(f.disk.write_sizes, (std::vector<std::size_t>{1, 1, 1, 1}));
  // The same lack of room that means a full disk for a disk file is a device error here, and it
  // too closes the file.
  f.disk.free_bytes = 0;
  EXPECT_EQ(errorOf([&] { f.files.WriteItem(1, "c"); }), kDeviceIoError);
  EXPECT_FALSE(f.files.isOpen(1));

  f.files.OpenFile("tty", 2, FileMode::kInput);
  f.disk.read_error = kDeviceIoError;
  float value = 0;
  EXPECT_EQ(errorOf([&] { ReadField(f.files, 2, value); }), kDeviceIoError);
  EXPECT_TRUE(f.files.isOpen(2));
}

TEST(FileTable, ScreenAndConsolePrintThroughTheScreenAndTheKeyboardIsRead) {
  FileFixture f;
  f.files.OpenFile("SCRN:", 1, FileMode::kOutput);
  f.files.OpenFile("cons:", 2, FileMode::kOutput);
  f.files.WriteItem(1, "hi");
  f.files.WriteItem(2, 5.0f);
  EXPECT_EQ(f.screen, "hi\r\n 5 \r\n");

  // The keys are typed in advance: the first carriage return ends the text and the second the
  // number.
  f.keys = "ab\r7\r";
  f.files.OpenFile("KYBD:", 3, FileMode::kInput);
  std::string text;
  float value = 0;
  ReadField(f.files, 3, text);
  // Nothing is read ahead after a carriage return from a device.
  EXPECT_EQ(f.keys, "7\r");
  ReadField(f.files, 3, value);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(value, 7.0f);
  f.files.CloseAllFiles();
  EXPECT_EQ(f.disk.openHandles(), 0u);
}

// Output to a disk file replaces the old contents, but a printer's file keeps them and grows at
// its end.
TEST(FileTable, PrintersAppendToTheirFileInTheStartDirectory) {
  FileFixture f;
  f.disk.files["C:\\LPT2.PRN"] = "before\r\n";
  f.files.OpenFile("lpt2:", 1, FileMode::kOutput);
  f.files.WriteItem(1, "after");
  f.files.CloseFile(1);
  EXPECT_EQ(f.disk.files["C:\\LPT2.PRN"], "before\r\nafter\r\n");
}

}  // namespace
}  // namespace graf::console

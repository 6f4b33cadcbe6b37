#include "host/system/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/system_files_fixture.h"

namespace graf::console {
namespace {

namespace fs = std::filesystem;
using FilesTest = testing::SystemFilesTest;

TEST_F(FilesTest, HostPathsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "node's file system passed through to WebAssembly has no named pipes";
#endif
  ASSERT_EQ(mkfifo((start_ / "pipe.grf").c_str(), 0666), 0);
  ASSERT_EQ(mkfifo((start_ / "idle.grf").c_str(), 0666), 0);
  // A writer that stays idle: reading would wait for it for ever.
  const int idle_writer = ::open((start_ / "idle.grf").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(idle_writer, 0);
  std::vector<std::string> names = {"pipe.grf", "idle.grf", "LPT2.PRN"};
  ASSERT_EQ(mkfifo((start_ / "lpt2.prn").c_str(), 0666), 0);
  // An endless device inside the start directory can only be made by root.
  if (mknod((start_ / "zero.grf").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0)
    names.push_back("zero.grf");
  for (const std::string& name : names) {
    for (const FileMode mode : {FileMode::kInput, FileMode::kOutput}) {
      EXPECT_EQ(errorOf([&] { files_->OpenFile(name, 1, mode); }), kPathFileAccessError) << name;
      EXPECT_FALSE(files_->isOpen(1));
    }
  }
  EXPECT_EQ(errorOf([&] { files_->OpenFile("LPT2:", 1, FileMode::kOutput); }),
            kPathFileAccessError);
  ::close(idle_writer);
  EXPECT_TRUE(fs::is_fifo(start_ / "pipe.grf")) << "a refused name stays what it was";
}

// Links inside the start directory work; a link that leads outside is refused, and
// nothing outside is created, written or emptied.
TEST_F(FilesTest, LinksAreFollowedOnlyBeneathTheStartDirectory) {
  const fs::path outside = parent_ / "outside";
  fs::create_directory(outside);
  spit(outside / "victim.grf", "old");
  fs::create_directory(start_ / "data");
  spit(start_ / "data" / "a.grf", " 1 \r\n");
  spit(start_ / "real.grf", " 2 \r\n");
  fs::create_symlink("real.grf", start_ / "in.grf");
  fs::create_symlink("data", start_ / "sub");
  fs::create_symlink(fs::absolute(start_ / "data"), start_ / "absin");
  fs::create_symlink("sub/../real.grf", start_ / "round.grf");
  fs::create_symlink("new.grf", start_ / "dangling.grf");
  fs::create_symlink("../outside", start_ / "out");
  fs::create_symlink(outside, start_ / "abs");
  fs::create_symlink("../outside/victim.grf", start_ / "s.grf");
  fs::create_symlink("sub/../../outside/victim.grf", start_ / "up.grf");
  fs::create_symlink("../outside/made.grf", start_ / "dout.grf");
  fs::create_symlink("/dev/zero", start_ / "z.grf");
  fs::create_symlink("loop.grf", start_ / "loop.grf");

  const struct {
    std::string_view name;
    FileMode mode;
    int error;
  } cases[] = {
      {"in.grf", FileMode::kInput, 0},
      {"SUB\\A.GRF", FileMode::kInput, 0},
      {"absin\\a.grf", FileMode::kInput, 0},
      {"round.grf", FileMode::kInput, 0},
      {"in.grf", FileMode::kOutput, 0},
      {"sub\\b.grf", FileMode::kOutput, 0},
      {"dangling.grf", FileMode::kOutput, 0},
      {"out\\x.grf", FileMode::kOutput, kPermissionDenied},
      {"out\\victim.grf", FileMode::kInput, kPermissionDenied},
      {"abs\\x.grf", FileMode::kOutput, kPermissionDenied},
      {"s.grf", FileMode::kOutput, kPermissionDenied},
      {"s.grf", FileMode::kInput, kPermissionDenied},
      {"up.grf", FileMode::kOutput, kPermissionDenied},
      {"dout.grf", FileMode::kOutput, kPermissionDenied},
      {"z.grf", FileMode::kInput, kPermissionDenied},
      {"loop.grf", FileMode::kInput, kPathNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] {
                files_->OpenFile(c.name, 1, c.mode);
                if (c.mode == FileMode::kOutput) files_->WriteItem(1, "new");
                files_->CloseFile(1);
              }),
              c.error)
        << c.name;
    EXPECT_FALSE(files_->isOpen(1)) << c.name;
  }
  // Writing through a link inside writes the file it names, and the link stays.
  EXPECT_EQ(slurp(start_ / "real.grf"), "new\r\n");
  EXPECT_TRUE(fs::is_symlink(start_ / "in.grf"));
  EXPECT_EQ(slurp(start_ / "data" / "b.grf"), "new\r\n");
  EXPECT_EQ(slurp(start_ / "new.grf"), "new\r\n");
  std::vector<std::string> outside_names;
  for (const auto& e : fs::directory_iterator(outside))
    outside_names.push_back(e.path().filename());
  EXPECT_EQ(outside_names, std::vector<std::string>{"victim.grf"});
  EXPECT_EQ(slurp(outside / "victim.grf"), "old");
}

TEST_F(FilesTest, ASaveKeepsThePermissionsOfTheFileItReplaces) {
  spit(start_ / "DEMO.GRF", "old bytes");
  fs::permissions(start_ / "DEMO.GRF",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  files_->OpenFile("demo.grf", 1, FileMode::kOutput);
  files_->WriteItem(1, "line");
  files_->CloseFile(1);
  EXPECT_EQ(slurp(start_ / "DEMO.GRF"), "line\r\n");
  EXPECT_EQ(fs::status(start_ / "DEMO.GRF").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Runs `save` in a child process whose files may not grow past `limit_bytes`, with
// SIGXFSZ ignored as the program ignores it; returns the error the save raised.
int errorUnderSizeLimit(rlim_t limit_bytes, const std::function<void()>& save) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{limit_bytes, limit_bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(testing::errorOf(save));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FilesTest, ASaveThatFailsLeavesTheOldGraphAndNoStrayFile) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node has no file-size limit";
#endif
  const std::string old = " 1 \r\nold\r\n 5 \r\n";
  spit(start_ / "demo.grf", old);
  const auto save = [this](std::string_view name) {
    return [this, name] {
      files_->OpenFile(name, 1, FileMode::kOutput);
      for (int i = 0; i < 300; ++i) files_->WriteItem(1, "a longer graph");
      files_->CloseAllFiles();
    };
  };
  EXPECT_EQ(errorUnderSizeLimit(0, save("demo.grf")), kDiskFull);
  EXPECT_EQ(errorUnderSizeLimit(1000, save("DEMO.GRF")), kDiskFull);
  EXPECT_EQ(errorUnderSizeLimit(1000, save("new.grf")), kDiskFull);
  EXPECT_EQ(slurp(start_ / "demo.grf"), old);
  EXPECT_EQ(namesIn(start_), std::vector<std::string>{"demo.grf"});
}

// A local disk never fails a close, so the descriptor is taken away behind the host's back:
// the one close failure a test can cause. The handle of a file open for reading is its
// descriptor.
TEST_F(FilesTest, AFailedCloseIsReported) {
  spit(start_ / "graf1.grf", " 1 \r\n");
  const host::OpenResult opened = host_->open("C:\\GRAF1.GRF", host::OpenMode::kRead);
  ASSERT_EQ(opened.error, 0);
  ASSERT_EQ(::close(opened.handle), 0);
  EXPECT_EQ(host_->close(opened.handle), kPathFileAccessError);
}

// Out of room, a write takes what it can and says how much, without an error of its own:
// the console layer makes that "Disk full". /dev/full put in the new file's place runs out
// of room at once.
TEST_F(FilesTest, AWriteOutOfRoomTakesWhatItCanWithoutAnErrorOfItsOwn) {
  const host::OpenResult opened = host_->open("C:\\FULL.GRF", host::OpenMode::kWrite);
  ASSERT_EQ(opened.error, 0);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  ASSERT_EQ(::dup2(full, opened.handle), opened.handle);
  ::close(full);
  const std::string bytes = " 1 \r\n";
  const host::TransferResult written = host_->write(
      opened.handle, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_EQ(written.bytes, 0u);
  EXPECT_EQ(written.error, kNone);
  host_->discard(opened.handle);
}

}  // namespace
}  // namespace graf::console

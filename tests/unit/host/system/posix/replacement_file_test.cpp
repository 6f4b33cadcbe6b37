#include "host/system/posix/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include "host/error_numbers.h"

#include <filesystem>
#include <functional>

#include "host/system/files.h"
#include "support/temp_folder.h"

namespace graf::host {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const std::string kOld = " 1 \r\nold\r\n 5 \r\n";
const std::string kNew = " 2 \r\nnew\r\n";

// Both kinds of new file: the unnamed one where the file system has them, and the named
// one used where it has none.
struct Kind {
  std::string_view name;
  bool unnamed;
};
constexpr Kind kKinds[] = {{"unnamed", true}, {"named", false}};

int save(HostFiles& files, std::string_view full_name, std::string_view bytes,
         const std::function<void(FileHandle)>& before_close = {}) {
  const OpenResult opened = files.open(full_name, OpenMode::kWrite);
  if (opened.error != 0) return opened.error;
  const TransferResult written = files.write(
      opened.handle, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_EQ(written.bytes, bytes.size());
  if (before_close) before_close(opened.handle);
  return files.close(opened.handle);
}

// A close that fails, at the sync or at the rename, reports it and leaves the old file
// and nothing beside it.
TEST(ReplacementFile, AFailedCloseOrRenameLeavesNothingBeside) {
  const struct {
    std::string_view what;
    std::function<void(const TempFolder&, FileHandle)> fault;
    std::string_view left;  // what demo.grf holds afterwards, when it is a file
  } faults[] = {
      // A local disk never fails a sync, so the descriptor is taken away behind the
      // host's back.
      {"the descriptor gone", [](const TempFolder&, FileHandle fd) { ::close(fd); }, kOld},
      // A folder with a file in it cannot be renamed over.
      {"the target become a folder",
       [](const TempFolder& folder, FileHandle) {
         fs::remove(folder.path() / "demo.grf");
         fs::create_directory(folder.path() / "demo.grf");
         folder.write("demo.grf/inside", "x");
       },
       ""},
  };
  for (const Kind& kind : kKinds) {
    for (const auto& f : faults) {
      TempFolder folder;
      folder.write("demo.grf", kOld);
      SystemFiles files(folder.path().string(), {.unnamed = kind.unnamed});
      EXPECT_NE(save(files, "C:\\DEMO.GRF", kNew, [&](FileHandle fd) { f.fault(folder, fd); }), 0)
          << kind.name << ", " << f.what;
      EXPECT_EQ(folder.names(), std::vector<std::string>{"demo.grf"})
          << kind.name << ", " << f.what;
      if (!f.left.empty()) {
        EXPECT_EQ(folder.read("demo.grf"), f.left) << kind.name;
      }
    }
  }
}

// The new file is synced before it takes the name, and the folder after, so that both
// the bytes and the name survive a crash.
TEST(ReplacementFile, TheFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
  for (const Kind& kind : kKinds) {
    for (const bool existed : {true, false}) {
      TempFolder folder;
      if (existed) folder.write("demo.grf", kOld);
      std::vector<std::string> syncs;
      ReplacementOptions options{
          .unnamed = kind.unnamed, .sync = [&](int fd) {
            struct stat st {};
            fstat(fd, &st);
            syncs.push_back(std::string(S_ISDIR(st.st_mode) ? "folder" : "file") +
                            " with demo.grf holding " +
                            (folder.read("demo.grf") == kNew ? "new" : "old"));
            return ::fsync(fd);
          }};
      SystemFiles files(folder.path().string(), options);
      ASSERT_EQ(save(files, "C:\\DEMO.GRF", kNew), 0);
      EXPECT_EQ(syncs, (std::vector<std::string>{"file with demo.grf holding old",
                                                 "folder with demo.grf holding new"}))
          << kind.name << (existed ? ", over an old file" : ", a new file");
      EXPECT_EQ(folder.read("demo.grf"), kNew);
      EXPECT_EQ(folder.names(), std::vector<std::string>{"demo.grf"});
    }
  }
}

// The new file's own name never depends on the target's: a save through a link inside
// to a name of 252 characters works.
TEST(ReplacementFile, ASaveThroughALinkToALongNameWorks) {
  const std::string target = std::string(248, 'x') + ".grf";
  for (const Kind& kind : kKinds) {
    TempFolder folder;
    folder.write(target, kOld);
    fs::create_symlink(target, folder.path() / "in.grf");
    SystemFiles files(folder.path().string(), {.unnamed = kind.unnamed});
    EXPECT_EQ(save(files, "C:\\IN.GRF", kNew), 0) << kind.name;
    EXPECT_EQ(folder.read(target), kNew) << kind.name;
    EXPECT_TRUE(fs::is_symlink(folder.path() / "in.grf")) << kind.name;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"in.grf", target})) << kind.name;
  }
}

// Discarding, and the end of the host with a file still open, leave the old file and
// nothing beside it.
TEST(ReplacementFile, ADiscardedSaveLeavesTheOldFileAlone) {
  for (const Kind& kind : kKinds) {
    TempFolder folder;
    folder.write("demo.grf", kOld);
    {
      SystemFiles files(folder.path().string(), {.unnamed = kind.unnamed});
      const OpenResult discarded = files.open("C:\\DEMO.GRF", OpenMode::kWrite);
      const OpenResult left_open = files.open("C:\\NEW.GRF", OpenMode::kWrite);
      ASSERT_EQ(discarded.error, 0);
      ASSERT_EQ(left_open.error, 0);
      EXPECT_EQ(files.discard(discarded.handle), 0);
    }
    EXPECT_EQ(folder.read("demo.grf"), kOld) << kind.name;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"demo.grf"}) << kind.name;
  }
}

// A close that fails (a network file system's last write) is a failure like any other:
// the old graph stays byte for byte, a new one is not left behind, and nothing is beside.
TEST(ReplacementFile, AFailingCloseKeepsTheOldGraphAndLeavesNoNewOne) {
  const auto failingClose = [](int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
  };
  for (const Kind& kind : kKinds) {
    for (const bool existed : {true, false}) {
      TempFolder folder;
      if (existed) folder.write("demo.grf", kOld);
      SystemFiles files(folder.path().string(), {.unnamed = kind.unnamed, .close = failingClose});
      EXPECT_EQ(save(files, "C:\\DEMO.GRF", kNew), error_number::kDeviceIoError)
          << kind.name << (existed ? ", over a graph" : ", a new graph");
      if (existed) {
        EXPECT_EQ(folder.names(), std::vector<std::string>{"demo.grf"}) << kind.name;
        EXPECT_EQ(folder.read("demo.grf"), kOld) << kind.name;
      } else {
        EXPECT_TRUE(folder.names().empty()) << kind.name << ": " << folder.names().front();
      }
    }
  }
}

// A graph keeps its group, also one the saving user is a member of but not in.
TEST(ReplacementFile, ASavedGraphKeepsItsGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file another group needs root";
  for (const Kind& kind : kKinds) {
    TempFolder folder;
    folder.write("demo.grf", kOld);
    constexpr gid_t kOtherGroup = 12345;
    ASSERT_EQ(::chown((folder.path() / "demo.grf").c_str(), geteuid(), kOtherGroup), 0);
    SystemFiles files(folder.path().string(), {.unnamed = kind.unnamed});
    ASSERT_EQ(save(files, "C:\\DEMO.GRF", kNew), 0) << kind.name;
    struct stat st {};
    ASSERT_EQ(::stat((folder.path() / "demo.grf").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kOtherGroup) << kind.name;
    EXPECT_EQ(st.st_uid, geteuid()) << kind.name;
  }
}

}  // namespace
}  // namespace graf::host

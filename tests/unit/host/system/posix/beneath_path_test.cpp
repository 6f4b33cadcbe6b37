#include "host/system/posix/beneath_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/error_numbers.h"

namespace graf::host {
namespace {

namespace fs = std::filesystem;
using namespace error_number;

// A start directory "docs" beside a sibling "docs-x" whose name begins with the start
// directory's own, each holding a g.grf, and a subfolder "sub" with a g.grf of its own:
// a link resolved from the wrong place then finds a file, not an error.
class BeneathPathTest : public ::testing::Test {
 protected:
  BeneathPathTest() {
    std::string pattern = (fs::temp_directory_path() / "graf-beneath-XXXXXX").string();
    parent_ = fs::canonical(mkdtemp(pattern.data()));
    root_ = parent_ / "docs";
    for (const fs::path& folder : {root_, root_ / "sub", parent_ / "docs-x", root_ / "-x"}) {
      fs::create_directory(folder);
      std::ofstream(folder / "g.grf") << folder.string();
    }
    root_fd_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~BeneathPathTest() override {
    ::close(root_fd_);
    fs::remove_all(parent_);
  }

  BeneathEntry find(const std::vector<std::string>& components) {
    return findBeneath(root_fd_, root_.string(), components, FileStep::kOpenForReading);
  }
  // The inode of a file, to tell which of the g.grf files an entry is.
  static ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
  }

  fs::path parent_;
  fs::path root_;
  int root_fd_ = -1;
};

TEST_F(BeneathPathTest, LinksLeadToTheFileTheirTargetNames) {
  fs::create_symlink("./../g.grf", root_ / "sub" / "up.grf");
  fs::create_symlink(root_ / "g.grf", root_ / "sub" / "abs.grf");
  fs::create_symlink(root_ / "sub" / "g.grf", root_ / "sub" / "abs-sub.grf");
  fs::create_symlink("../sub/./g.grf", root_ / "sub" / "round.grf");
  const struct {
    std::vector<std::string> components;
    fs::path file;
  } cases[] = {
      {{"sub", "up.grf"}, root_ / "g.grf"},
      // An absolute target starts again from the root, wherever the link was met.
      {{"sub", "abs.grf"}, root_ / "g.grf"},
      {{"sub", "abs-sub.grf"}, root_ / "sub" / "g.grf"},
      {{"sub", "round.grf"}, root_ / "sub" / "g.grf"},
  };
  for (const auto& c : cases) {
    const BeneathEntry entry = find(c.components);
    const std::string name = c.components.back();
    ASSERT_EQ(entry.error, 0) << name;
    ASSERT_TRUE(entry.exists) << name;
    EXPECT_EQ(entry.status.st_ino, inodeOf(c.file)) << name << " is not " << c.file;
  }
}

// However long its target, a link is read whole: the kernel takes targets of up to 4095
// bytes, and a target cut short would name another file or none.
TEST_F(BeneathPathTest, ALongLinkTargetIsReadWhole) {
  for (const std::size_t length : {255u, 256u, 257u, 511u, 512u, 2000u}) {
    // "./" steps to the length; a doubled slash, an empty step, makes it even.
    std::string target;
    while (target.size() + 7 <= length) target += "./";
    target += target.size() + 5 < length ? "/g.grf" : "g.grf";
    ASSERT_EQ(target.size(), length);
    const std::string name = "long" + std::to_string(target.size()) + ".grf";
    fs::create_symlink(target, root_ / name);
    const BeneathEntry entry = find({name});
    ASSERT_EQ(entry.error, 0) << target.size() << " bytes";
    EXPECT_TRUE(entry.exists) << target.size() << " bytes";
    EXPECT_EQ(entry.status.st_ino, inodeOf(root_ / "g.grf")) << target.size() << " bytes";
  }
}

TEST_F(BeneathPathTest, LinksThatLeadOutsideOrToAFolderAreRefused) {
  // "docs-x" begins with "docs" but is not beneath it; neither is the parent.
  fs::create_symlink(parent_ / "docs-x", root_ / "sibling");
  fs::create_symlink(parent_ / "docs-x" / "g.grf", root_ / "sibling.grf");
  fs::create_symlink(parent_.string() + "/docs-x/../docs/g.grf", root_ / "detour.grf");
  fs::create_symlink("..", root_ / "parent");
  fs::create_symlink(".", root_ / "here");
  fs::create_symlink(".", root_ / "sub" / "here");
  fs::create_symlink("..", root_ / "sub" / "up");
  fs::create_symlink("./", root_ / "sub" / "slash");
  const struct {
    std::vector<std::string> components;
    int error;
  } cases[] = {
      {{"sibling", "g.grf"}, kPermissionDenied},
      {{"sibling.grf"}, kPermissionDenied},
      {{"detour.grf"}, kPermissionDenied},
      {{"parent", "docs", "g.grf"}, kPermissionDenied},
      {{"parent"}, kPermissionDenied},
      // A link to a folder names no file, inside the root or at it.
      {{"here"}, kPathFileAccessError},
      {{"sub", "here"}, kPathFileAccessError},
      {{"sub", "up"}, kPathFileAccessError},
      {{"sub", "slash"}, kPathFileAccessError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.components).error, c.error) << fs::path(c.components.back());
  }
}

// A chain of links is followed as far as the kernel would follow one, and no further: a
// longer chain is a loop as far as anyone can tell.
TEST_F(BeneathPathTest, AChainOfLinksIsFollowedUpToTheKernelsLimit) {
  constexpr int kLimit = 40;
  fs::path previous = "g.grf";
  for (int i = 1; i <= kLimit + 1; ++i) {
    const std::string name = "l" + std::to_string(i) + ".grf";
    fs::create_symlink(previous, root_ / name);
    previous = name;
  }
  const BeneathEntry longest = find({"l40.grf"});
  EXPECT_EQ(longest.error, kNone);
  EXPECT_EQ(longest.status.st_ino, inodeOf(root_ / "g.grf"));
  EXPECT_EQ(find({"l41.grf"}).error, kPathNotFound);
}

// A folder that may be listed but not searched refuses the look at its entries: that is
// "Path/File access error", never "File not found" (as root every folder may be searched,
// so the look is made as nobody).
TEST_F(BeneathPathTest, AFolderThatMayNotBeSearchedIsAnAccessErrorNotAMissingFile) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "node's file system passed through to WebAssembly has no users";
#else
  fs::permissions(parent_, fs::perms::all);
  fs::permissions(root_, fs::perms::all);
  fs::create_symlink("sub/g.grf", root_ / "link.grf");
  fs::permissions(root_ / "sub",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Nobody, if the test may become it; else the test's own user, who is not root.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    if (geteuid() == 0) _exit(3);
    const int root = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Typed, and through a link, whose names are looked at as they are spelt.
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"SUB", "G.GRF"}, std::vector<std::string>{"LINK.GRF"}}) {
      const BeneathEntry entry = findBeneath(root, root_.string(), path, FileStep::kOpenForReading);
      if (entry.error != kPathFileAccessError) _exit(entry.error == kFileNotFound ? 53 : 1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::permissions(root_ / "sub", fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << (WEXITSTATUS(status) == 53 ? "File not found" : "another error");
#endif
}

}  // namespace
}  // namespace graf::host

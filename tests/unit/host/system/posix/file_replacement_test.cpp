/*
 * Exercises writing a new file beside an old one and putting it in the old one's place. Each test
 * starts in a fresh folder holding old.png, writes through a FileReplacement, and then looks at
 * the folder itself: the bytes under the name, the names present, and whether links and FIFOs are
 * still what they were. Failures are compared as the system's own error text. Cases that could
 * kill or hang the test run in a child process or on a second thread.
 */
#include "host/system/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <future>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace graf::host {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// in the comparison.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no fixed order, so the names are sorted before they are compared with a
// list.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The span only points into the text, which must outlive its use.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("graf-replacement-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the test body starts.
    std::ofstream(dir_ / "old.png", std::ios::binary) << "old picture";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// A reader may look at it while it is written (Windows lets none in while the writer may
// still rename it away).
TEST_F(FileReplacementTest, ANamedTemporaryIsAShortHiddenFileThatHoldsWhatWasWritten) {
  FileReplacement file(dir_, ".wav", FileReplacement::Temporary::kNamed);
  ASSERT_TRUE(file.write(bytesOf("abcdef")));
  // Overwrites two bytes from offset 1: "abcdef" becomes "aXYdef", with the length unchanged.
  ASSERT_TRUE(file.writeAt(1, bytesOf("XY")));
  const std::string name = file.temporaryName();
  // Only the length is compared, 18 characters here, because the middle of the name varies.
  ASSERT_EQ(name.size(), std::string(".graf-12345678.wav").size()) << name;
  EXPECT_EQ(name.front(), '.');
  EXPECT_EQ(slurp(dir_ / name), "aXYdef");
}

TEST_F(FileReplacementTest, AFolderThatIsNotThereIsTheSystemsReason) {
  FileReplacement file(dir_ / "gone", ".png", FileReplacement::Temporary::kUnnamed);
  EXPECT_EQ(file.failure(), "No such file or directory");
}

TEST_F(FileReplacementTest, PastASizeLimitTheOldFileStaysAndTheReasonIsGiven) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node has no file-size limit";
#endif
  // The size limit holds for a whole process and could not be raised again without privilege, so
  // only a child takes it on.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal would end the child at the first write past the limit; ignored, the
    // write fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    FileReplacement file(dir_, ".png", FileReplacement::Temporary::kUnnamed);
    const std::string big(4096, 'p');
    const bool written = file.write(bytesOf(big)) && file.replace("old.png");
    // The exit status carries the verdict to the parent, as a failed expectation in the child
    // would not reach it. _exit also skips destructors, so the folder is left as it stands at this
    // moment.
    _exit(!written && file.failure() == "File too large" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(slurp(dir_ / "old.png"), "old picture");
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"old.png"});
}

TEST_F(FileReplacementTest, ATargetThatIsNoFileIsWrittenIntoNeverReplaced) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "node's file system passed through to WebAssembly makes no FIFOs";
#endif
  const fs::path pipe = dir_ / "pipe.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  {
    // Without a reader, a non-blocking open for writing fails with ENXIO, whose text is expected
    // here.
    FileReplacement nobody_reads(pipe, FileReplacement::Temporary::kUnnamed);
    EXPECT_EQ(nobody_reads.failure(), "No such device or address");
  }
  // The reader must be open before the next FileReplacement; O_NONBLOCK lets it open while there
  // is no writer yet.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    FileReplacement file(pipe, FileReplacement::Temporary::kUnnamed);
    ASSERT_TRUE(file.write(bytesOf("through the pipe"))) << file.failure();
    EXPECT_TRUE(file.replaceTarget()) << file.failure();
  }
  char got[64] = {};
  // "through the pipe" is 16 bytes; the zeroed buffer ends the string after them.
  EXPECT_EQ(::read(reader, got, sizeof got), 16);
  ::close(reader);
  EXPECT_EQ(std::string(got), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"old.png", "pipe.png"}));
}

TEST_F(FileReplacementTest, ATargetIsReplacedThroughItsLinks) {
  fs::create_symlink("old.png", dir_ / "link.png");
  FileReplacement file(dir_ / "link.png", FileReplacement::Temporary::kNamed);
  ASSERT_TRUE(file.write(bytesOf("new picture")));
  ASSERT_TRUE(file.replaceTarget()) << file.failure();
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_EQ(slurp(dir_ / "old.png"), "new picture");
}

TEST_F(FileReplacementTest, ALinkIsFollowedSoTheFileItNamesIsReplaced) {
  fs::create_symlink("old.png", dir_ / "link.png");
  // This link leaves the folder and comes back in to reach link.png, so the resolved path may be
  // spelled differently; the check is therefore for the same file, not the same text.
  fs::create_symlink("../" + dir_.filename().string() + "/link.png", dir_ / "link2.png");
  fs::create_symlink("nowhere/new.png", dir_ / "dangling.png");
  EXPECT_EQ(throughLinks(dir_ / "link.png"), dir_ / "old.png");
  EXPECT_EQ(fs::equivalent(throughLinks(dir_ / "link2.png"), dir_ / "old.png"), true);
  // A link to a missing file still resolves, relative to the folder the link is in.
  EXPECT_EQ(throughLinks(dir_ / "dangling.png"), dir_ / "nowhere/new.png");
  EXPECT_EQ(throughLinks(dir_ / "old.png"), dir_ / "old.png");
}

// A FIFO that nobody reads is refused at once, never waited for. The open runs on a
// thread of its own, so that a wait fails the test instead of hanging it; a reader of the
// test's own then ends that wait.
TEST_F(FileReplacementTest, AFifoThatNobodyReadsIsRefusedAtOnce) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "node's file system passed through to WebAssembly makes no FIFOs";
#endif
  const fs::path fifo = dir_ / "fifo.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The future's destructor waits for the thread, so a blocked open has to be released before the
  // test can return.
  auto opening = std::async(std::launch::async, [&] {
    FileReplacement file(fifo, FileReplacement::Temporary::kUnnamed);
    return file.failure();
  });
  if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Opening the read end lets a blocked writer go on.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    opening.wait();
    ::close(reader);
    FAIL() << "the open waited for a reader";
  }
  EXPECT_EQ(opening.get(), "No such device or address");
}

}  // namespace
}  // namespace graf::host

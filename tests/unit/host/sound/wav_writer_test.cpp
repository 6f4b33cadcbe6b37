/*
 * Checks that a recording grows under a temporary name and takes its final name on a successful
 * close. Each test starts with an older tune.wav in a folder of its own, so it can be seen whether
 * that file survives. The header sizes are read from the raw bytes while the writer is still open,
 * and a write failure is provoked in a child process with a file-size limit.
 */
#include "host/sound/wav_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

namespace graf::host {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes from the highest byte down: 44 AC 00 00 gives 0, 0, 0xAC, then 0xAC44 = 44100. The cast
// keeps bytes from 0x80 up from being sign-extended.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

class WavWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("graf-wav-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "tune.wav", std::ios::binary) << "old recording";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::vector<float> second_ = std::vector<float>(WavWriter::kSampleRateHz, 0.25f);
};

TEST_F(WavWriterTest, WhileItGrowsTheRecordingIsAValidWavUpToItsLastFlush) {
  std::string why;
  auto wav = WavWriter::create((dir_ / "tune.wav").string(), why);
  ASSERT_NE(wav, nullptr) << why;
  const fs::path growing = dir_ / wav->temporaryName();
  for (const std::size_t samples : {100u, 4800u, 12345u, 48000u}) {
    wav->write(second_.data(), samples);
    const std::string bytes = slurp(growing);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes, and the data size at offset 40 leaves out
    // the 44-byte header.
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8) << "after " << samples << " samples";
    EXPECT_EQ(le32(bytes, 40), bytes.size() - 44) << "after " << samples << " samples";
    EXPECT_EQ(slurp(dir_ / "tune.wav"), "old recording");
  }
  // Never more than a tenth of a second held back.
  EXPECT_GE(fs::file_size(growing), 44 + 2 * (100u + 4800 + 12345 + 48000 - 4800));
  ASSERT_TRUE(wav->close()) << wav->failure();
  const std::string done = slurp(dir_ / "tune.wav");
  // Two bytes a sample: 65245 samples make 130490 bytes of data.
  EXPECT_EQ(le32(done, 40), 2 * (100u + 4800 + 12345 + 48000));
  EXPECT_EQ(done.size(), 44 + le32(done, 40));
  EXPECT_FALSE(fs::exists(growing));
}

TEST_F(WavWriterTest, ARecordingThatCannotBeWrittenWholeLeavesTheOldFile) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "WebAssembly under node has no file-size limit";
#endif
  // The limit holds for a whole process, so a child takes it and the test runner stays unlimited.
  const pid_t child = fork();
  if (child == 0) {
    // The default action of SIGXFSZ ends the process; ignored, the write fails with an error that
    // the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    auto wav = WavWriter::create((dir_ / "tune.wav").string(), why);
    if (!wav) _exit(2);
    wav->write(second_.data(), second_.size());
    const bool closed = wav->close();
    // _exit runs no destructors, so the single file counted below shows that the temporary one was
    // removed by the time close() returned.
    _exit(!closed && wav->failure() == "File too large" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(slurp(dir_ / "tune.wav"), "old recording");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WavWriterTest, AFolderThatIsNotThereGivesItsReasonAtOnce) {
  std::string why;
  EXPECT_EQ(WavWriter::create((dir_ / "gone" / "tune.wav").string(), why), nullptr);
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
}  // namespace graf::host

/*
 * Gives tests a FileTable working on real files in a throwaway folder. The constructor makes a
 * uniquely named parent, puts the start folder inside it, then builds the host service and the
 * table on top; slurp, spit and namesIn reach the disk without going through either. The
 * destructor takes both objects down and deletes the parent.
 */
#pragma once

// The files beneath a start folder on the real file system, for the tests of the files
// service: the start folder sits inside a parent of its own, so that a file escaping it
// would show.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/files/field_reader.h"
#include "console/files/file_table.h"
#include "host/system/files.h"
#include "support/error_of.h"

namespace graf::testing {

class SystemFilesTest : public ::testing::Test {
 protected:
  template <typename Operation>
  static int errorOf(Operation&& operation) {
    return testing::errorOf(std::forward<Operation>(operation));
  }

  SystemFilesTest() {
    std::random_device random;
    // create_directory returns false for a folder that already exists, so a name in use leads to
    // another draw.
    do {
      parent_ = std::filesystem::temp_directory_path() / ("graf-files-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(parent_));
    start_ = parent_ / "start";
    std::filesystem::create_directory(start_);
    host_ = std::make_unique<host::SystemFiles>(start_);
    files_ = std::make_unique<console::FileTable>(*host_, console::FileDevices{});
  }
  ~SystemFilesTest() override {
    // The table was built on *host_, so it goes first; both go before the folder they work in.
    files_.reset();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(parent_, ignored);
  }

  static std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void spit(const std::filesystem::path& path, std::string_view bytes) {
    // The temporary stream closes at the end of this statement, so slurp can read the bytes back
    // at once.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path parent_;
  std::filesystem::path start_;
  std::unique_ptr<host::SystemFiles> host_;
  std::unique_ptr<console::FileTable> files_;
};

}  // namespace graf::testing

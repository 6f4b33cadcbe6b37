#include "host/frame/snapshot_file.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "host/frame/png_writer.h"

namespace graf::host {
namespace {

std::filesystem::path snapshotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "graf-%04d.png", number);
  return name;
}

// Creates the file only if no file has the name: a descriptor, or -1 with errno.
int claimName(const std::filesystem::path& path) {
#ifdef _WIN32
  return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
#endif
}

}  // namespace

std::optional<std::filesystem::path> SnapshotFiles::save(const Frame& frame,
                                                         const Palette& palette) {
  // Claiming the name with O_EXCL means another program's file of that name, even one
  // made a moment ago, is never written over.
  constexpr int kMaxNumber = 99999;
  for (; next_number_ <= kMaxNumber; ++next_number_) {
    const auto path = directory_ / snapshotName(next_number_);
    const int fd = claimName(path);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    ::close(fd);
    ++next_number_;
    if (writePng(path.string(), frame, palette)) return path;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace graf::host

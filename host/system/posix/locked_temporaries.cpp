#include "host/system/posix/locked_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "host/system/stale_temporaries.h"
#include "host/system/temporary_name.h"

namespace graf::host {

namespace {

constexpr int kTries = 100;

// Whether `name` in `dir` is still the file open as `fd`: a clean-up may have removed it
// between its creation and its lock.
bool stillNamed(int dir, const std::string& name, int fd) {
  struct stat named {
  }, open{};
  return fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool endsWith(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// `.NAME.grf.xxxxxx`, the hidden file an older version wrote a save to (mkstemp's six
// letters and digits; the extension in any case).
bool olderVersionsTemporary(std::string_view name) {
  constexpr std::size_t kSuffix = 6;
  if (name.size() < 1 + 1 + 5 + kSuffix || name.front() != '.') return false;
  const std::string_view suffix = name.substr(name.size() - kSuffix);
  if (!std::all_of(suffix.begin(), suffix.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
    return false;
  }
  std::string extension(name.substr(name.size() - kSuffix - 5, 5));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".grf.";
}

bool looksLeftBehind(std::string_view name) {
  if (name.starts_with(".graf-")) return !endsWith(name, ".wav");
  return olderVersionsTemporary(name);
}

// Removes `name` from `dir` if it is a regular file that nobody holds locked.
void removeIfStale(int dir, const std::string& name) {
  const int fd =
      openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat open {
  }, named{};
  if (fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.st_dev &&
      named.st_ino == open.st_ino) {
    unlinkat(dir, name.c_str(), 0);
  }
  ::close(fd);
}

}  // namespace

int createLockedTemporary(int dir, std::string_view extension, std::string& name, int& error) {
  for (int i = 0; i < kTries; ++i) {
    name = newTemporaryName(extension);
    const int fd =
        openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      return -1;
    }
    // A file system without locks still gets its file; only the clean-up is then blind.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
      ::close(fd);
      continue;
    }
    if (stillNamed(dir, name, fd)) return fd;
    ::close(fd);
  }
  error = EEXIST;
  return -1;
}

void lockTemporary(int fd) {
  // A file system without locks still gets its file; only the clean-up is then blind.
  flock(fd, LOCK_EX | LOCK_NB);
}

void removeStaleTemporariesAt(int dir) {
  const int listed = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* entries = fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(entries)) {
    if (looksLeftBehind(entry->d_name)) names.emplace_back(entry->d_name);
  }
  closedir(entries);
  for (const std::string& name : names) removeIfStale(dir, name);
}

void removeStaleTemporaries(const std::filesystem::path& folder) {
  const std::string path = folder.empty() ? std::string(".") : folder.string();
  const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  removeStaleTemporariesAt(dir);
  ::close(dir);
}

}  // namespace graf::host

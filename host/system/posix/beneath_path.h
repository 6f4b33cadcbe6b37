#pragma once

// Finding a file's host entry beneath the start directory, one component at a time, so
// that no name and no symbolic link leads outside it.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/system/posix/errno_mapping.h"

namespace graf::host {

// An open directory descriptor, closed when it goes.
class DirFd {
 public:
  explicit DirFd(int fd = -1) : fd_(fd) {}
  ~DirFd() { reset(); }
  DirFd(DirFd&& other) noexcept : fd_(other.release()) {}
  DirFd& operator=(DirFd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_;
};

struct BeneathEntry {
  DirFd directory;   // the directory that holds (or is to hold) the entry
  std::string name;  // the entry's name in it: the one found, or the one to create
  bool exists = false;
  struct stat status {};  // of the entry, when it exists; never of a link
  int error = 0;          // a numbered error; the rest is then empty
};

// Finds `components` (below the start directory, looked up without regard to case) under
// `root_fd`, whose absolute path is `root_path`. A symbolic link on the way is followed
// only while it stays beneath the root (its target's names are taken as they are spelled;
// an absolute target must lie under `root_path`); one that leads outside is error 70. A
// missing last component gives its name for creating: the lower-case form of a typed
// name, the link's spelling of a linked one. Failures are mapped for `step`.
BeneathEntry findBeneath(int root_fd, const std::string& root_path,
                         const std::vector<std::string>& components, FileStep step);

}  // namespace graf::host

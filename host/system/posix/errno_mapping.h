#pragma once

// How the failures of POSIX file calls become the numbers of the run-time errors.

namespace graf::host {

enum class FileStep {
  kOpenForReading,
  kOpenForWriting,  // opening, creating, and walking the directories on the way
  kDiskTransfer,    // read, write, truncate and close of a disk file
  kDeviceTransfer,  // the same on a character device or a pipe
};

// The error number for `host_errno` failing in `step`.
int errorNumberFor(int host_errno, FileStep step);

}  // namespace graf::host

/*
 * Runs a table of errno values, each paired with the file step that met it, through the mapping
 * and compares the resulting error numbers. The step matters as much as the errno.
 */
#include "host/system/posix/errno_mapping.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "host/error_numbers.h"

namespace graf::host {
namespace {

TEST(ErrnoMapping, HostFailuresBecomeTheNumbersOfTheFailureTable) {
  using namespace error_number;
  // The same errno appears with several steps where the answer differs: ENOSPC while opening for
  // writing gives kTooManyFiles, but during a disk transfer kDiskFull. EXDEV stands for an errno
  // without a rule of its own, so its three rows pin the fallback of each step.
  const struct {
    int host_errno;
    FileStep step;
    int error;
  } cases[] = {
      {ENOENT, FileStep::kOpenForReading, kFileNotFound},
      {ENOTDIR, FileStep::kOpenForWriting, kPathNotFound},
      {EACCES, FileStep::kOpenForWriting, kPathFileAccessError},
      {EISDIR, FileStep::kOpenForReading, kPathFileAccessError},
      {EROFS, FileStep::kOpenForWriting, kPermissionDenied},
      {ETXTBSY, FileStep::kOpenForWriting, kPermissionDenied},
      {ENOSPC, FileStep::kOpenForWriting, kTooManyFiles},
      {ENOSPC, FileStep::kDiskTransfer, kDiskFull},
      {EMFILE, FileStep::kOpenForReading, kTooManyFiles},
      {ENFILE, FileStep::kOpenForReading, kTooManyFiles},
      {EMFILE, FileStep::kOpenForWriting, kTooManyFiles},
      {EIO, FileStep::kDiskTransfer, kDeviceIoError},
      {EACCES, FileStep::kDiskTransfer, kPathFileAccessError},
      {EACCES, FileStep::kDeviceTransfer, kDeviceIoError},
      {ENXIO, FileStep::kOpenForWriting, kDeviceUnavailable},
      {ENAMETOOLONG, FileStep::kOpenForReading, kBadFileName},
      {ENOMEM, FileStep::kOpenForReading, kOutOfMemory},
      {EXDEV, FileStep::kOpenForReading, kFileNotFound},  // any other refusal
      {EXDEV, FileStep::kOpenForWriting, kTooManyFiles},
      {EXDEV, FileStep::kDiskTransfer, kPathFileAccessError},
  };
  // The failure message prints errno and step, since the error numbers alone would not tell which
  // row failed.
  for (const auto& c : cases)
    EXPECT_EQ(errorNumberFor(c.host_errno, c.step), c.error)
        << c.host_errno << " at step " << static_cast<int>(c.step);
}

}  // namespace
}  // namespace graf::host

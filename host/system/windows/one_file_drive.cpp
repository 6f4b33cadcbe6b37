/*
 * Serves a single host file, read only, under one fixed handle. open() sets file_, and read() and
 * close() accept the handle only while it is set, so a second open() fails until close() clears
 * it. Writing and truncating are refused whatever the handle.
 */
#include "host/system/one_file_drive.h"

#include <windows.h>

#include <algorithm>

#include "host/system/windows/win32_errors.h"

namespace graf::host {

namespace {

using namespace error_number;

constexpr FileHandle kTheHandle = 1;

}  // namespace

OneFileDrive::~OneFileDrive() {
  if (file_ != nullptr) CloseHandle(static_cast<HANDLE>(file_));
}

int OneFileDrive::openError(SystemError code) const {
  // A folder is never opened as a file: "Path/File access error", as on the drive.
  if (code == ERROR_ACCESS_DENIED) {
    // Windows gives the same code for a folder opened as a file and for a file barred by its
    // rights; the attributes tell them apart.
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return kPathFileAccessError;
  }
  return errorNumberForWin32(code, Win32Step::kOpenForReading);
}

OpenResult OneFileDrive::open(std::string_view full_name, OpenMode mode) {
  // The name is checked before the mode, so another name opened for writing gives kFileNotFound,
  // not kPermissionDenied.
  if (!namesTheFile(full_name)) return {.error = kFileNotFound};
  if (mode != OpenMode::kRead) return {.error = kPermissionDenied};
  if (file_ != nullptr) return {.error = kFileAlreadyOpen};
  HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {.error = openError(GetLastError())};
  // A device or a pipe is never read: it could last for ever.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return {.error = kPathFileAccessError};
  }
  file_ = file;
  return {.handle = kTheHandle};
}

int OneFileDrive::close(FileHandle handle) {
  if (handle != kTheHandle || file_ == nullptr) return kBadFileNameOrNumber;
  CloseHandle(static_cast<HANDLE>(file_));
  // Null lets the next open() through and keeps the destructor from closing the handle twice.
  file_ = nullptr;
  return kNone;
}

TransferResult OneFileDrive::read(FileHandle handle, std::span<std::uint8_t> into) {
  if (handle != kTheHandle || file_ == nullptr) return {.error = kBadFileNameOrNumber};
  DWORD got = 0;
  // At the end of a disk file this succeeds with got at 0: zero bytes and no error.
  if (ReadFile(static_cast<HANDLE>(file_), into.data(), static_cast<DWORD>(into.size()), &got,
               nullptr))
    return {.bytes = got};
  if (GetLastError() == ERROR_HANDLE_EOF) return {};
  return {.error = errorNumberForWin32(GetLastError(), Win32Step::kDiskTransfer)};
}

TransferResult OneFileDrive::write(FileHandle, std::span<const std::uint8_t>) {
  return {.error = kBadFileMode};
}

int OneFileDrive::truncate(FileHandle) {
  return kBadFileMode;
}

}  // namespace graf::host

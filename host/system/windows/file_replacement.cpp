#include "host/system/file_replacement.h"

#include "host/system/temporary_name.h"

#include <windows.h>

#include "host/system/windows/wide_names.h"

namespace graf::host {

struct FileReplacement::Side {
  static bool rename(FileReplacement& file, const std::string& name, bool replacing);
};

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handleOf(void* file) {
  return static_cast<HANDLE>(file);
}

}  // namespace

bool syncDirectory(const std::filesystem::path&) {
  return true;
}

FileReplacement::FileReplacement(const std::filesystem::path& directory, std::string_view extension,
                                 Temporary temporary) {
  openTemporary(directory, extension, temporary);
}

FileReplacement::FileReplacement(const std::filesystem::path& target, Temporary temporary) {
  HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      in_place_ = true;
      file_ = existing;
      return;
    }
    CloseHandle(existing);
  }
  const std::filesystem::path file = throughLinks(target);
  const std::u8string name = file.filename().u8string();
  target_name_.assign(name.begin(), name.end());
  openTemporary(file.parent_path(), file.extension().string(), temporary);
}

FileReplacement::~FileReplacement() {
  if (!placed_) abandon();
}

// Always named: Windows has no nameless files.
void FileReplacement::openTemporary(const std::filesystem::path& directory,
                                    std::string_view extension, Temporary) {
  directory_ = directory.empty() ? std::filesystem::path(".") : directory;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = newTemporaryName(extension);
    // DELETE and shared deleting: the open file can be renamed into place.
    HANDLE file = CreateFileW((directory_ / name).c_str(), GENERIC_WRITE | DELETE, kShareAll,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      file_ = file;
      temporary_name_ = std::move(name);
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  fail(GetLastError());
}

bool FileReplacement::fail(SystemError error) {
  if (error_ == 0) error_ = error != 0 ? error : ERROR_WRITE_FAULT;
  return false;
}

std::string FileReplacement::failure() const {
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  std::string message =
      size > 0 ? wideToUtf8(std::wstring_view(text, size)) : "error " + std::to_string(error_);
  if (text != nullptr) LocalFree(text);
  // The system's sentence ends in a point and a line end; the callers' lines go on.
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes) {
  if (file_ == nullptr || failed()) return false;
  while (!bytes.empty()) {
    DWORD put = 0;
    if (WriteFile(handleOf(file_), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ==
        0)
      return fail(GetLastError());
    if (put == 0) return fail(ERROR_DISK_FULL);
    bytes = bytes.subspan(put);
  }
  return true;
}

bool FileReplacement::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (file_ == nullptr || failed()) return false;
  LARGE_INTEGER end{};
  if (SetFilePointerEx(handleOf(file_), LARGE_INTEGER{}, &end, FILE_CURRENT) == 0)
    return fail(GetLastError());
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  const bool moved = SetFilePointerEx(handleOf(file_), at, nullptr, FILE_BEGIN) != 0;
  const bool written = moved && write(bytes);
  // The end stays where it was, for the next append.
  SetFilePointerEx(handleOf(file_), end, nullptr, FILE_BEGIN);
  return moved ? written : fail(GetLastError());
}

bool FileReplacement::syncFile() {
  if (file_ == nullptr || failed()) return false;
  if (synced_) return true;
  // Where the data first meets the disk: a full disk can show only here.
  if (FlushFileBuffers(handleOf(file_)) == 0 && GetLastError() != ERROR_INVALID_FUNCTION)
    return fail(GetLastError());
  synced_ = true;
  return true;
}

bool FileReplacement::Side::rename(FileReplacement& file, const std::string& name, bool replacing) {
  const std::filesystem::path from = file.directory_ / file.temporary_name_;
  const std::filesystem::path to = file.directory_ / utf8ToWide(name);
  // The picture or recording is an ordinary file once it has its name.
  SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
  if (MoveFileExW(from.c_str(), to.c_str(), flags) != 0) return true;
  const DWORD error = GetLastError();
  SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetLastError(error);
  return false;
}

void FileReplacement::syncTogether(std::span<FileReplacement* const> files) {
  // Windows has no sync of a whole volume for an ordinary process: one file at a time.
  for (FileReplacement* file : files) file->syncFile();
}

bool FileReplacement::replace(const std::string& name, DirectorySync) {
  // Closed before the rename, so that a failing close leaves the old file in place.
  if (!syncFile() || !closeFile()) return false;
  if (!Side::rename(*this, name, true)) return fail(GetLastError());
  placed_ = true;
  temporary_name_.clear();
  return true;
}

bool FileReplacement::replaceTarget(DirectorySync directory_sync) {
  if (!in_place_) return replace(target_name_, directory_sync);
  if (file_ == nullptr || failed() || !closeFile()) return false;
  placed_ = true;
  return true;
}

FileReplacement::Placed FileReplacement::placeNew(const std::string& name) {
  if (!syncFile()) return Placed::kFailed;
  if (!Side::rename(*this, name, false)) {
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return Placed::kNameTaken;
    fail(error);
    return Placed::kFailed;
  }
  temporary_name_.clear();
  // Still open while a taken name leaves it for another; a failing close takes back the
  // new name, which was free a moment ago.
  if (!closeFile()) {
    DeleteFileW((directory_ / utf8ToWide(name)).c_str());
    return Placed::kFailed;
  }
  placed_ = true;
  return Placed::kPlaced;
}

void FileReplacement::abandon() {
  closeFile();
  if (!temporary_name_.empty()) {
    DeleteFileW((directory_ / temporary_name_).c_str());
    temporary_name_.clear();
  }
}

bool FileReplacement::closeFile() {
  if (file_ == nullptr) return true;
  const bool closed = CloseHandle(handleOf(file_)) != 0;
  file_ = nullptr;
  return closed || fail(GetLastError());
}

}  // namespace graf::host

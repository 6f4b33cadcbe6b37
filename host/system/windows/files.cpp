#include "host/system/files.h"

#include <windows.h>

#include <random>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "host/system/windows/reparse_check.h"
#include "host/system/windows/wide_names.h"
#include "host/system/windows/win32_errors.h"

namespace graf::host {

namespace {

using namespace error_number;

constexpr int kTemporaryNameTries = 100;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A hidden name beside the target, which no typed name can reach (a component never
// begins with a point).
std::wstring temporaryName(const std::wstring& target) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::minstd_rand random(std::random_device{}());
  std::wstring name = L"." + target + L".";
  for (int i = 0; i < 6; ++i) name += kDigits[random() % 36];
  return name;
}

// A name's component as Windows stores it: Windows drops trailing points and blanks from
// a name, so "a." is the file "a" here too. The prefixed paths used below would keep
// them, making files that other programs cannot open.
std::wstring hostComponent(const std::string& component) {
  std::wstring wide = componentToWide(component);
  while (!wide.empty() && (wide.back() == L'.' || wide.back() == L' ')) wide.pop_back();
  return wide;
}

// Characters no Windows name holds; in a pattern they would match other entries.
bool holdsPatternOrForbidden(const std::wstring& name) {
  return name.empty() || name.find_first_of(L"*?<>|\"/\\:") != std::wstring::npos;
}

std::wstring lowerCase(std::wstring name) {
  for (wchar_t& c : name)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return name;
}

int openError(Win32Step step) {
  return errorNumberForWin32(GetLastError(), step);
}

int transferError() {
  return errorNumberForWin32(GetLastError(), Win32Step::kDiskTransfer);
}

}  // namespace

// The start folder, and every file open on the host.
class SystemFiles::Side {
 public:
  explicit Side(const std::filesystem::path& start_directory);
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  // A file open on the host; a replacement is written under `temporary` in `folder` and
  // becomes `target` there when closed.
  struct OpenFile {
    void* handle = nullptr;
    std::wstring folder;
    std::wstring temporary;
    std::wstring target;
    unsigned long attributes = 0;  // the replaced file's, to keep
  };
  struct Entry;

  Entry find(const std::vector<std::string>& components, bool for_writing);
  bool beneathRoot(void* handle);
  OpenResult keep(OpenFile file);
  OpenResult openReplacement(const std::wstring& folder, const std::wstring& target,
                             unsigned long old_attributes);

  // The start folder as Windows names it in the end, links resolved ("\\?\C:\...").
  std::wstring root_;
  std::unordered_map<FileHandle, OpenFile> open_;
  FileHandle next_handle_ = 1;
};

struct SystemFiles::Side::Entry {
  std::wstring folder;  // the folder that holds (or is to hold) the entry
  std::wstring name;    // its name there: the one found, or the one to create
  bool exists = false;
  DWORD attributes = 0;
  int error = kNone;
};

SystemFiles::Side::Side(const std::filesystem::path& start_directory) {
  HANDLE folder =
      CreateFileW(longPathForm(start_directory.native()).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "start directory " + start_directory.string());
  root_ = finalPath(folder);
  CloseHandle(folder);
  if (root_.empty())
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "start directory " + start_directory.string());
  while (root_.size() > 1 && root_.back() == L'\\') root_.pop_back();
}

SystemFiles::SystemFiles(const std::filesystem::path& start_directory)
    : side_(std::make_unique<Side>(start_directory)) {}

SystemFiles::~SystemFiles() {
  // A file still open was never finished: the file it was to replace stays as it was.
  while (!side_->open_.empty()) discard(side_->open_.begin()->first);
}

bool SystemFiles::Side::beneathRoot(void* handle) {
  return pathBeneath(finalPath(handle), root_);
}

SystemFiles::Side::Entry SystemFiles::Side::find(const std::vector<std::string>& components,
                                                 bool for_writing) {
  const Win32Step step = for_writing ? Win32Step::kOpenForWriting : Win32Step::kOpenForReading;
  Entry entry;
  std::wstring folder = root_;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const std::wstring name = diskNameFor(hostComponent(components[i]));
    if (holdsPatternOrForbidden(name)) return {.error = kBadFileName};
    WIN32_FIND_DATAW found{};
    const std::wstring path = folder + L"\\" + name;
    HANDLE search =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
        return {.error = errorNumberForWin32(code, step)};
      if (!last) return {.error = kPathNotFound};
      return {.folder = folder, .name = lowerCase(name)};
    }
    FindClose(search);
    std::wstring here = folder + L"\\" + found.cFileName;
    DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // A link or a junction: wherever it leads must lie beneath the start folder.
      HANDLE target = CreateFileW(here.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (target == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A link to nothing: a new file would appear who knows where; refuse to follow.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
          return {.error = last && !for_writing ? kFileNotFound : kPathNotFound};
        return {.error = errorNumberForWin32(code, step)};
      }
      const std::wstring resolved = finalPath(target);
      BY_HANDLE_FILE_INFORMATION info{};
      const bool known = GetFileInformationByHandle(target, &info) != 0;
      CloseHandle(target);
      if (!pathBeneath(resolved, root_)) return {.error = kPermissionDenied};
      if (!known) return {.error = openError(step)};
      here = resolved;
      attributes = info.dwFileAttributes;
    }
    if (!last) {
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {.error = kPathNotFound};
      folder = here;
      continue;
    }
    const std::size_t cut = here.rfind(L'\\');
    return {.folder = here.substr(0, cut),
            .name = here.substr(cut + 1),
            .exists = true,
            .attributes = attributes};
  }
  return {.error = kPathFileAccessError};
}

OpenResult SystemFiles::Side::keep(OpenFile file) {
  const FileHandle handle = next_handle_++;
  open_.emplace(handle, std::move(file));
  return {.handle = handle};
}

OpenResult SystemFiles::open(std::string_view full_name, OpenMode mode) {
  const bool reading = mode == OpenMode::kRead;
  const Win32Step step = reading ? Win32Step::kOpenForReading : Win32Step::kOpenForWriting;
  const HostComponents path = hostComponents(full_name);
  if (path.error != kNone) return {.error = path.error};
  // The start folder itself is a folder, not a file.
  if (path.components.empty()) return {.error = kPathFileAccessError};

  const Side::Entry entry = side_->find(path.components, !reading);
  if (entry.error != kNone) return {.error = entry.error};
  if (reading && !entry.exists) return {.error = kFileNotFound};
  if (entry.exists && (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {.error = kPathFileAccessError};
  // A read-only file is not written, though the rename of a save would pass over it (and
  // an administrator, or Wine's root, may open it for writing).
  if (!reading && entry.exists && (entry.attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return {.error = kPathFileAccessError};

  const std::wstring host_path = entry.folder + L"\\" + entry.name;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode == OpenMode::kWrite) access = GENERIC_WRITE;
  if (mode == OpenMode::kAppend) {
    access = FILE_APPEND_DATA | SYNCHRONIZE;
    disposition = OPEN_ALWAYS;
  }
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (entry.exists || mode == OpenMode::kAppend) {
    handle = CreateFileW(host_path.c_str(), access, kShareAll, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {.error = openError(step)};
    // A device or a pipe is never opened: reading one could last for ever. The file
    // itself is checked again, so that an entry swapped since the walk cannot lead out.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK &&
                      GetFileInformationByHandle(handle, &info) != 0 &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (!disk || !side_->beneathRoot(handle)) {
      CloseHandle(handle);
      return {.error = disk ? kPermissionDenied : kPathFileAccessError};
    }
  }
  if (mode != OpenMode::kWrite) return side_->keep({.handle = handle});
  // The existing file was opened for writing only to learn that it may be written; it
  // is replaced, never changed in place.
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return side_->openReplacement(entry.folder, entry.name, entry.exists ? entry.attributes : 0);
}

OpenResult SystemFiles::Side::openReplacement(const std::wstring& folder,
                                              const std::wstring& target,
                                              unsigned long old_attributes) {
  for (int i = 0; i < kTemporaryNameTries; ++i) {
    std::wstring temporary = temporaryName(target);
    const std::wstring path = folder + L"\\" + temporary;
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return {.error = openError(Win32Step::kOpenForWriting)};
    }
    if (!beneathRoot(handle)) {
      // The folder was swapped for a link since the walk: nothing is written outside.
      CloseHandle(handle);
      DeleteFileW(path.c_str());
      return {.error = kPermissionDenied};
    }
    // The graph keeps the attributes it had (hidden, archive); a new one gets the usual.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD attributes = old_attributes & kKept;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    return keep({.handle = handle,
                 .folder = folder,
                 .temporary = std::move(temporary),
                 .target = target,
                 .attributes = attributes});
  }
  return {.error = kTooManyFiles};
}

bool SystemFiles::isDevice(FileHandle) {
  // Only disk files are opened.
  return false;
}

int SystemFiles::close(FileHandle handle) {
  const auto it = side_->open_.find(handle);
  if (it == side_->open_.end()) return kPathFileAccessError;
  const Side::OpenFile file = std::move(it->second);
  side_->open_.erase(it);
  if (file.temporary.empty()) {
    // The handle is gone after CloseHandle even when it reports a failure; never retry it.
    if (CloseHandle(file.handle) != 0) return kNone;
    return transferError();
  }
  const std::wstring temporary = file.folder + L"\\" + file.temporary;
  const std::wstring target = file.folder + L"\\" + file.target;
  DWORD failure = 0;
  if (FlushFileBuffers(file.handle) == 0) failure = GetLastError();
  if (CloseHandle(file.handle) == 0 && failure == 0) failure = GetLastError();
  if (failure == 0 && SetFileAttributesW(temporary.c_str(), file.attributes) == 0)
    failure = GetLastError();
  if (failure == 0 && MoveFileExW(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
    failure = GetLastError();
  if (failure != 0) {
    DeleteFileW(temporary.c_str());
    return errorNumberForWin32(failure, Win32Step::kDiskTransfer);
  }
  return kNone;
}

int SystemFiles::discard(FileHandle handle) {
  const auto it = side_->open_.find(handle);
  if (it == side_->open_.end()) return kPathFileAccessError;
  const Side::OpenFile file = std::move(it->second);
  side_->open_.erase(it);
  CloseHandle(file.handle);
  if (!file.temporary.empty()) DeleteFileW((file.folder + L"\\" + file.temporary).c_str());
  return kNone;
}

TransferResult SystemFiles::read(FileHandle handle, std::span<std::uint8_t> into) {
  const auto it = side_->open_.find(handle);
  if (it == side_->open_.end()) return {.error = kPathFileAccessError};
  DWORD got = 0;
  if (ReadFile(it->second.handle, into.data(), static_cast<DWORD>(into.size()), &got, nullptr))
    return {.bytes = got};
  if (GetLastError() == ERROR_HANDLE_EOF) return {};
  return {.error = transferError()};
}

TransferResult SystemFiles::write(FileHandle handle, std::span<const std::uint8_t> bytes) {
  const auto it = side_->open_.find(handle);
  if (it == side_->open_.end()) return {.error = kPathFileAccessError};
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    const bool written = WriteFile(it->second.handle, bytes.data() + done,
                                   static_cast<DWORD>(bytes.size() - done), &put, nullptr) != 0;
    if (written && put > 0) {
      done += put;
      continue;
    }
    // Out of room (a full disk, a quota): fewer bytes taken than given.
    if (written) return {.bytes = done};
    const DWORD code = GetLastError();
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL || code == kDiskQuotaExceeded)
      return {.bytes = done};
    return {.bytes = done, .error = errorNumberForWin32(code, Win32Step::kDiskTransfer)};
  }
  return {.bytes = done};
}

int SystemFiles::truncate(FileHandle handle) {
  const auto it = side_->open_.find(handle);
  if (it == side_->open_.end()) return kPathFileAccessError;
  LARGE_INTEGER start{};
  LARGE_INTEGER size{};
  // An empty file (a save's new file always is) has nothing to cut; Wine's SetEndOfFile
  // refuses even that on a full disk, which would keep a full disk from being "Disk full".
  if (SetFilePointerEx(it->second.handle, start, nullptr, FILE_BEGIN) != 0 &&
      ((GetFileSizeEx(it->second.handle, &size) != 0 && size.QuadPart == 0) ||
       SetEndOfFile(it->second.handle) != 0))
    return kNone;
  return transferError();
}

}  // namespace graf::host

#include "host/system/windows/reparse_check.h"

#include <windows.h>
#include <winternl.h>

#include <cwctype>
#include <vector>

namespace graf::host {

// ObjectNameInformation, which winternl.h does not name.
constexpr int kObjectNameInformation = 1;

namespace {

// The file object's own name, for where GetFinalPathNameByHandleW gives up: Wine's refuses
// any path past MAX_PATH ("More data available", whatever the buffer). Only the drive
// letter form (\??\C:\..., Wine's) is taken, as \\?\C:\...; any other, or none, is empty,
// so that nothing is taken for beneath the start folder by mistake.
std::wstring objectPath(void* handle) {
  std::vector<unsigned char> buffer(64 * 1024);
  ULONG size = 0;
  if (NtQueryObject(handle, static_cast<OBJECT_INFORMATION_CLASS>(kObjectNameInformation),
                    buffer.data(), static_cast<ULONG>(buffer.size()), &size) != 0)
    return {};
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
  const std::wstring_view path(name->Buffer, name->Length / sizeof(wchar_t));
  const bool drive = path.size() >= 7 && path.starts_with(L"\\??\\") && path[5] == L':' &&
                     path[6] == L'\\' && std::iswalpha(path[4]);
  if (!drive) return {};
  return L"\\\\?\\" + std::wstring(path.substr(4));
}

}  // namespace

std::wstring finalPath(void* handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return GetLastError() == ERROR_MORE_DATA ? objectPath(handle) : std::wstring();
    if (size < path.size()) {
      path.resize(size);
      return path;
    }
    path.resize(size + 1);
  }
}

bool pathBeneath(std::wstring_view path, std::wstring_view root) {
  if (path.empty() || root.empty() || path.size() < root.size()) return false;
  const bool same_start =
      CompareStringOrdinal(path.data(), static_cast<int>(root.size()), root.data(),
                           static_cast<int>(root.size()), TRUE) == CSTR_EQUAL;
  if (!same_start) return false;
  return path.size() == root.size() || path[root.size()] == L'\\' || root.back() == L'\\';
}

}  // namespace graf::host

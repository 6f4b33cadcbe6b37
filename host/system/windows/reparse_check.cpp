#include "host/system/windows/reparse_check.h"

#include <windows.h>

namespace graf::host {

std::wstring finalPath(void* handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return {};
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

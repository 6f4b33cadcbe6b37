#include "host/system/stale_temporaries.h"

#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

namespace graf::host {

namespace {

bool endsWith(std::wstring_view name, std::wstring_view end) {
  return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// `.NAME.grf.xxxxxx`, the hidden file an older version wrote a save to.
bool olderVersionsTemporary(std::wstring_view name) {
  constexpr std::size_t kSuffix = 6;
  if (name.size() < 1 + 1 + 5 + kSuffix || name.front() != L'.') return false;
  for (const wchar_t c : name.substr(name.size() - kSuffix)) {
    if (!std::iswalnum(c)) return false;
  }
  std::wstring extension(name.substr(name.size() - kSuffix - 5, 5));
  for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
  return extension == L".grf.";
}

bool looksLeftBehind(std::wstring_view name) {
  if (name.starts_with(L".graf-")) return !endsWith(name, L".wav");
  return olderVersionsTemporary(name);
}

}  // namespace

void removeStaleTemporaries(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir / L".*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> names;
  do {
    const bool plain =
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (plain && looksLeftBehind(found.cFileName)) names.emplace_back(found.cFileName);
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
  for (const std::wstring& name : names) {
    // Opened with no sharing at all, which fails while any process has the file open (a
    // live graf keeps its temporary open until it is in place); then deleted on close.
    HANDLE file = CreateFileW((dir / name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
}

}  // namespace graf::host

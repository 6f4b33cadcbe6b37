#include "host/system/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "host/system/windows/wide_names.h"

namespace graf::host {

namespace {

// The longest path Windows takes in its plain form: a folder leaves room for a name of 8.3.
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

bool holdsPattern(std::wstring_view text) {
  return text.find_first_of(L"*?") != std::wstring_view::npos;
}

bool beforeIgnoringCase(const std::wstring& a, const std::wstring& b) {
  const int order = CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                         static_cast<int>(b.size()), TRUE);
  return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// The entries a pattern's last component matches, each behind the folder as typed.
std::vector<std::wstring> matches(const std::wstring& pattern) {
  const std::size_t cut = pattern.find_last_of(L"\\/:");
  const std::wstring folder = cut == std::wstring::npos ? L"" : pattern.substr(0, cut + 1);
  if (holdsPattern(folder)) return {};
  WIN32_FIND_DATAW found{};
  HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::vector<std::wstring> names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(folder + found.cFileName);
  } while (FindNextFileW(search, &found) != 0);
  FindClose(search);
  std::sort(names.begin(), names.end(), beforeIgnoringCase);
  return names;
}

}  // namespace

std::vector<std::string> programArguments(int, char**) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!wide)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "command line");
  std::vector<std::string> args;
  bool options_over = false;
  for (int i = 1; i < count; ++i) {
    const std::wstring arg = wide.get()[i];
    const bool option = !options_over && arg.starts_with(L"-");
    if (arg == L"--") options_over = true;
    if (!option && holdsPattern(arg)) {
      const std::vector<std::wstring> found = matches(arg);
      for (const std::wstring& name : found) args.push_back(wideToUtf8(name));
      if (!found.empty()) continue;
    }
    args.push_back(wideToUtf8(arg));
  }
  return args;
}

std::filesystem::path pathFromText(std::string_view text) {
  // Past MAX_PATH a Windows without long paths turned on refuses a plain path but takes
  // its long form (\\?\C:\...), which messages never show: they name the path as typed.
  const std::wstring path = utf8ToWide(text);
  const std::wstring full = longPathForm(path);
  return full.size() < kPlainPathLimit + 4 ? path : full;
}

std::string textOfPath(const std::filesystem::path& path) {
  return wideToUtf8(path.native());
}

}  // namespace graf::host

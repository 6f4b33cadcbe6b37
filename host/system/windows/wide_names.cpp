/*
 * Converts names between code page 437, UTF-8 and UTF-16, and fits them to Win32's rules. Code
 * page 437 bytes pass through UTF-8 on their way to UTF-16. Long paths are built from whole paths,
 * while the device check and its renaming expect a single component; no function keeps state.
 */
#include "host/system/windows/wide_names.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>

#include "host/text/cp437_unicode.h"

namespace graf::host {

std::wstring componentToWide(std::string_view cp437) {
  std::string utf8;
  // The cast keeps codes from 128 up from turning negative where char is signed.
  for (const char c : cp437) appendUtf8(utf8, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return utf8ToWide(utf8);
}

std::string wideToUtf8(std::wstring_view wide) {
  // The Win32 converters treat a length of zero as an error.
  if (wide.empty()) return {};
  // The first call only measures; with an explicit length, no terminator is counted.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

std::wstring longPathForm(const std::wstring& path) {
  if (path.empty() || path.starts_with(L"\\\\?\\")) return path;
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD size =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // Zero is failure; a size not below the buffer means the path grew between the calls.
  if (size == 0 || size >= full.size()) return path;
  full.resize(size);
  // A device's path (\\.\NUL) stays as it is.
  if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool reservedDeviceName(std::wstring_view name) {
  // The device is named by what stands before the first point, trailing blanks ignored.
  std::wstring_view base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  std::wstring upper;
  for (const wchar_t c : base) upper += static_cast<wchar_t>(std::towupper(c));
  static constexpr std::array<std::wstring_view, 6> kPlain = {L"CON", L"PRN",    L"AUX",
                                                              L"NUL", L"CONIN$", L"CONOUT$"};
  for (const auto plain : kPlain)
    if (upper == plain) return true;
  // COM0..COM9 and LPT0..LPT9, and the superscript digits Windows also takes for them.
  if (upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT"))) {
    const wchar_t digit = upper[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
           digit == L'\u00B3';
  }
  return false;
}

std::wstring diskNameFor(std::wstring_view name) {
  std::wstring disk(name);
  // Without a point, find gives npos and min turns it into the end: nul becomes nul_.
  if (reservedDeviceName(name)) disk.insert(std::min(disk.find(L'.'), disk.size()), L"_");
  return disk;
}

}  // namespace graf::host

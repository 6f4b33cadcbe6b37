#pragma once

// Names between the program and the Win32 file API: the program's names are code page
// 437 bytes, Windows names UTF-16.

#include <string>
#include <string_view>

namespace graf::host {

// A component of a resolved name as the Windows name it stands for: each code page 437
// code as the Unicode character it shows, so that a typed é is the é of the folder.
std::wstring componentToWide(std::string_view cp437);

// UTF-16 as UTF-8 (unpaired surrogates as U+FFFD), and back, for paths given on the
// command line and messages.
std::string wideToUtf8(std::wstring_view wide);
std::wstring utf8ToWide(std::string_view utf8);

// A path's full form behind \\?\ (\\?\UNC\ for a share), to which no length limit of
// Windows applies; the path as given where it has that form already or Windows cannot
// make it full.
std::wstring longPathForm(const std::wstring& path);

// Whether Windows takes a file name for one of its own devices (CON, PRN, AUX, NUL,
// COM1..COM9, LPT1..LPT9, also with an extension, such as "nul.grf"): such a name is
// never a disk file.
bool reservedDeviceName(std::wstring_view name);

// The disk file that stands for such a name: "_" after its base name, so that nul.grf is
// nul_.grf and the printer file lpt1.prn is lpt1_.prn. Other names stay as they are.
std::wstring diskNameFor(std::wstring_view name);

}  // namespace graf::host

#pragma once

// How Windows names what the system services hold open, for the members of their shared
// headers: a HANDLE (as void*, so that no header needs windows.h), and a GetLastError
// code for what failed.

namespace graf::host {

using SystemHandle = void*;
inline constexpr SystemHandle kNoSystemHandle = nullptr;
using SystemError = unsigned long;

}  // namespace graf::host

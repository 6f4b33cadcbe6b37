#pragma once

// How POSIX names what the system services hold open, for the members of their shared
// headers: a file descriptor, and an errno for what failed.

namespace graf::host {

using SystemHandle = int;
inline constexpr SystemHandle kNoSystemHandle = -1;
using SystemError = int;

}  // namespace graf::host

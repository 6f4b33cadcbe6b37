#pragma once

// Named temporaries that say whether they are in use: the file that creates one holds it
// locked (flock) for as long as it is open, so that a clean-up can tell a live one from
// one a killed process left behind.

#include <string>
#include <string_view>

namespace graf::host {

// Creates a new file of a fresh temporary name (newTemporaryName) in `dir` and locks it:
// its descriptor, with `name` set; or -1 with `error` set to the errno.
int createLockedTemporary(int dir, std::string_view extension, std::string& name, int& error);

// Locks the file open as `fd` before it is given a temporary name.
void lockTemporary(int fd);

// Removes the stale hidden files (host/system/stale_temporaries.h) from the folder open
// as `dir`.
void removeStaleTemporariesAt(int dir);

}  // namespace graf::host

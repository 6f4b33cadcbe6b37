#pragma once

// Reads a key log for a replay. A log that cannot be opened, or whose header is not one
// this graf reads, is refused before the run; a bad event line is kept as the point where
// the replay ends.

#include <cstdio>
#include <optional>
#include <string>

#include "host/session/key_log.h"

namespace graf::host {

// The log, or nothing with `why` saying in one line what is wrong ("line 1: ...").
std::optional<KeyLog> readKeyLog(const std::string& path, std::string& why);
// The same from a stream open for reading.
std::optional<KeyLog> readKeyLog(std::FILE* file, std::string& why);

}  // namespace graf::host

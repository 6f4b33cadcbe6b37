#pragma once

// The short hidden name a new file is written under beside its target.

#include <string>
#include <string_view>

namespace graf::host {

// ".graf-" and eight letters or digits, then `extension`: never derived from the target's
// name, so that a long target name can never make it too long; drawn so that processes
// and threads rarely pick alike (a name taken is tried again).
std::string newTemporaryName(std::string_view extension);

}  // namespace graf::host

#pragma once

// The hidden files a graf that was killed left beside its targets: a save or a render
// removes them from the folder it writes to.

#include <filesystem>

namespace graf::host {

// Removes from `folder` the regular files named `.graf-*` (but for `.graf-*.wav`, the
// sound a killed recording kept) and the `.NAME.grf.xxxxxx` of older versions that no
// live process holds: a graf that writes one holds it locked (on Windows, open) for as
// long as it lives. Anything that cannot be looked at or removed is left.
void removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace graf::host

#pragma once

// Where an open file or folder really is, links and junctions resolved, and whether that
// lies beneath the start folder.

#include <string>
#include <string_view>

namespace graf::host {

// The final path of an open handle ("\\?\C:\DIR\NAME"), or empty when Windows cannot
// tell.
std::wstring finalPath(void* handle);

// Whether `path` is `root` itself or lies beneath it, compared as Windows compares names
// (without regard to case); an empty path never does.
bool pathBeneath(std::wstring_view path, std::wstring_view root);

}  // namespace graf::host

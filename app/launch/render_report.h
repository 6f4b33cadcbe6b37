#pragma once

// --render as a command: failures on standard error, one line each, and a progress line
// while many graphs are drawn on a terminal.

#include <filesystem>
#include <string>
#include <vector>

namespace graf::app {

// Renders every graph; returns the exit status: 0 when all were written, 1 otherwise.
int renderGraphsToStandardError(const std::vector<std::string>& graphs,
                                const std::filesystem::path& out_dir);

}  // namespace graf::app

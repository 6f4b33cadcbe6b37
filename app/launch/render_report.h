#pragma once

// --render as a command: failures on standard error, one line each, and a progress line
// while many graphs are drawn on a terminal.

#include <filesystem>
#include <string>
#include <vector>

namespace graf::app {

// Renders every graph, `jobs` at a time (0: one per core this process may run on);
// returns the exit status: 0 when all were written, 1 otherwise, 128 + N after signal N.
int renderGraphsToStandardError(const std::vector<std::string>& graphs,
                                const std::filesystem::path& out_dir, unsigned jobs);

}  // namespace graf::app

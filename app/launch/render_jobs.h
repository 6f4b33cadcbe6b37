#pragma once

// --render's run: every graph drawn, several at a time, and reported as one job would,
// in the order the graphs were given.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace graf::app {

struct RenderReport {
  // One line per failure: "NAME: message", in the order the graphs were given.
  std::function<void(const std::string& line)> failure;
  // Called after each graph with the count done so far; may be empty.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// The cores this process may run on: the default number of jobs.
unsigned availableCores();

// Renders every graph, `jobs` at a time, with the same pictures and lines as one job;
// returns the exit status: 0 when all were written, 1 otherwise, 128 + N after end signal
// N (the pictures in progress then abandoned, the old files of their names untouched).
int renderGraphs(const std::vector<std::string>& graphs, const std::filesystem::path& out_dir,
                 unsigned jobs, const RenderReport& report);

}  // namespace graf::app

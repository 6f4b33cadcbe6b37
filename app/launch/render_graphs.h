#pragma once

// Graph files drawn to pictures without a person: each graph goes through the program as
// if it had been opened with its banner key pressed, and its chart is written as a PNG.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace graf::app {

// Draws `graph` (any host path) on a headless host and writes the chart to `png`; returns
// the message of what went wrong (the error's message when the program could not draw
// it). After an end signal nothing is written and nothing is returned.
std::optional<std::string> renderGraph(const std::filesystem::path& graph,
                                       const std::filesystem::path& png);

struct RenderReport {
  // One line per failure: "NAME: message", in the order the graphs were given.
  std::function<void(const std::string& line)> failure;
  // Called after each graph with the count done so far; may be empty.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// The cores this process may run on: the default number of jobs.
unsigned availableCores();

// Renders every graph, `jobs` at a time, reporting as one job would; returns the exit
// status: 0 when all were written, 1 otherwise, 128 + N after end signal N (the pictures
// in progress then abandoned, the old files of their names untouched).
int renderGraphs(const std::vector<std::string>& graphs, const std::filesystem::path& out_dir,
                 unsigned jobs, const RenderReport& report);

}  // namespace graf::app

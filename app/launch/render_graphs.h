#pragma once

// Graph files drawn to pictures without a person: each graph goes through the program as
// if it had been opened with its banner key pressed, and its chart is written as a PNG.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace graf::app {

// Draws `graph` on a headless host and writes the chart to `png`; returns the message of
// what went wrong (the error's message when the program could not draw it).
std::optional<std::string> renderGraph(const std::filesystem::path& graph,
                                       const std::filesystem::path& png);

// NAME.png beside the graph, or in `out_dir` when given.
std::filesystem::path renderedName(const std::filesystem::path& graph,
                                   const std::filesystem::path& out_dir);

// A file name made safe to print: control characters shown as escapes.
std::string printableName(const std::string& name);

struct RenderReport {
  // One line per failure: "NAME: message".
  std::function<void(const std::string& line)> failure;
  // Called after each graph with the count done so far; may be empty.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// Renders every graph; returns the exit status: 0 when all were written, 1 otherwise.
int renderGraphs(const std::vector<std::string>& graphs, const std::filesystem::path& out_dir,
                 const RenderReport& report);

}  // namespace graf::app

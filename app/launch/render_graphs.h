#pragma once

// One graph file drawn to a picture without a person: the graph goes through the program
// as if it had been opened with its banner key pressed, and its chart is written as a PNG
// beside its target, to be put in place when whole.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/system/file_replacement.h"

namespace graf::app {

// A chart drawn and written whole to a file of its own, or the reason it is not.
struct DrawnChart {
  std::optional<std::string> failure;
  std::unique_ptr<host::FileReplacement> file;  // when drawn
  std::filesystem::path png;
};

// Draws `graph` (any host path) on a headless host and writes the chart beside `png`.
// The failure is the error's message when the program could not draw it. After an end
// signal there is neither a file nor a failure.
DrawnChart drawChart(const std::filesystem::path& graph, const std::filesystem::path& png);

// Syncs the chart's file and renames it over its picture (its folder is left for the
// caller to sync); the reason when that failed. After an end signal the file is
// abandoned and nothing is returned.
std::optional<std::string> putInPlace(DrawnChart& chart);

// Both: the picture drawn and put in place, or why not.
std::optional<std::string> renderGraph(const std::filesystem::path& graph,
                                       const std::filesystem::path& png);

}  // namespace graf::app

#pragma once

// One graph file drawn to a picture without a person: the graph goes through the program
// as if it had been opened with its banner key pressed, and its chart is written as a PNG
// beside its target, to be put in place when whole.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/system/file_replacement.h"

namespace graf::host {
class PngEncoder;
}

namespace graf::app {

// A chart drawn and written whole to a file of its own, or the reason it is not.
struct DrawnChart {
  std::optional<std::string> failure;
  std::unique_ptr<host::FileReplacement> file;  // when drawn
  std::filesystem::path png;
};

// Draws `graph` (any host path) on a headless host and writes the chart beside `png`
// with `encoder`, which a job keeps from one graph to the next. The failure is the
// error's message when the program could not draw it. After an end signal there is
// neither a file nor a failure.
DrawnChart drawChart(const std::filesystem::path& graph, const std::filesystem::path& png,
                     host::PngEncoder& encoder);

// Makes the charts' data last, all at once, and then renames each over its picture (their
// folders are left for the caller to sync): for each chart, the reason it could not be
// put in place, or nothing. After an end signal the files not yet in place are abandoned
// and have nothing to report.
std::vector<std::optional<std::string>> putInPlace(std::span<DrawnChart> charts);

}  // namespace graf::app

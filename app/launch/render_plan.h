#pragma once

// Which graphs of one --render run may be drawn: a picture never overwrites a graph of
// the run, nor a picture another graph of the run writes, whatever names reach them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace graf::app {

struct RenderTask {
  std::filesystem::path graph;
  std::filesystem::path png;
  // Why it is not drawn (the line's message), or nothing.
  std::optional<std::string> refusal;
  // The same graph to the same picture again: drawn once, for the first naming.
  bool repeat = false;
};

// NAME.png beside the graph, or in `out_dir` when given.
std::filesystem::path renderedName(const std::filesystem::path& graph,
                                   const std::filesystem::path& out_dir);

// One task per graph, in the order given; a later graph's picture is the one refused.
std::vector<RenderTask> planRender(const std::vector<std::string>& graphs,
                                   const std::filesystem::path& out_dir);

}  // namespace graf::app

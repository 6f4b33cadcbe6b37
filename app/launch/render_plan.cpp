#include "app/launch/render_plan.h"

#include <map>

#include "host/system/command_line.h"
#include "host/system/file_identity.h"
#include "host/system/file_replacement.h"
#include "host/text/printable_text.h"

namespace graf::app {

namespace {

// A file as the system knows it: its device and inode when it exists; else its folder's
// and its name, which is what it will be once written. Paths that reach no folder at all
// are kept as they are spelt.
using FileKey = host::FileIdentity;

std::optional<FileKey> existingFile(const std::filesystem::path& path) {
  return host::fileIdentity(path);
}

FileKey outputFile(const std::filesystem::path& png) {
  const std::filesystem::path target = host::throughLinks(png);
  if (auto file = existingFile(target)) return *file;
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  if (auto dir = existingFile(folder)) {
    // On Windows the folder's key is its name, which the file's name then follows.
    dir->name += (dir->name.empty() ? "" : "\\") + target.filename().string();
    return *dir;
  }
  return FileKey{0, 0, target.string()};
}

std::string shown(const std::filesystem::path& path) {
  return host::printableText(path.string());
}

}  // namespace

std::filesystem::path renderedName(const std::filesystem::path& graph,
                                   const std::filesystem::path& out_dir) {
  std::filesystem::path png = graph.stem();
  png += ".png";
  if (!out_dir.empty()) return out_dir / png;
  return graph.has_parent_path() ? graph.parent_path() / png : png;
}

std::vector<RenderTask> planRender(const std::vector<std::string>& graphs,
                                   const std::filesystem::path& out_dir) {
  std::vector<RenderTask> tasks;
  tasks.reserve(graphs.size());
  std::map<FileKey, std::size_t> inputs;  // each graph of the run, by its first naming
  std::vector<std::optional<FileKey>> input_of(graphs.size());
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    input_of[i] = existingFile(host::pathFromText(graphs[i]));
    if (input_of[i]) inputs.emplace(*input_of[i], i);
  }
  std::map<FileKey, std::size_t> outputs;  // each picture, by the graph that writes it
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    const std::filesystem::path graph = host::pathFromText(graphs[i]);
    RenderTask task{.graph = graph, .png = renderedName(graph, out_dir)};
    const FileKey png = outputFile(task.png);
    if (const auto input = inputs.find(png); input != inputs.end()) {
      task.refusal = input->second == i
                         ? std::string("not drawn: its picture would overwrite the graph itself")
                         : "not drawn: its picture " + shown(task.png) +
                               " would overwrite the graph " + shown(graphs[input->second]);
    } else if (const auto writer = outputs.find(png); writer != outputs.end()) {
      const std::size_t first = writer->second;
      if (input_of[i] && input_of[i] == input_of[first]) {
        task.repeat = true;
      } else {
        task.refusal = "not drawn: its picture " + shown(task.png) + " is the picture of " +
                       shown(graphs[first]);
      }
    } else {
      outputs.emplace(png, i);
    }
    tasks.push_back(std::move(task));
  }
  return tasks;
}

}  // namespace graf::app

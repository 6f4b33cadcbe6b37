#include "app/launch/start_place.h"

#include "host/system/command_line.h"

namespace graf::app {

Start startFrom(const HostOptions& options, const std::filesystem::path& documents) {
  Start start;
  if (!documents.empty()) start.directory = documents;
  if (!options.start_directory.empty())
    start.directory = host::pathFromText(options.start_directory);
  if (options.open_graph.empty()) return start;
  const std::filesystem::path graph = host::pathFromText(options.open_graph);
  const std::filesystem::path directory = graph.has_parent_path() ? graph.parent_path() : ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    // No such folder to start in: the load of the whole name fails as a load does, on the
    // error screen ("Path not found").
    start.first_graph = options.open_graph;
    return start;
  }
  start.directory = directory;
  start.first_graph = graph.has_filename() ? host::textOfPath(graph.filename()) : ".";
  return start;
}

}  // namespace graf::app

#pragma once

// Where a run starts: drive C:, the graph to open first and the keys it is to get, from
// the host options.

#include <filesystem>
#include <string>

#include "app/launch/host_options.h"
#include "host/session/session_host.h"

namespace graf::app {

struct Start {
  std::filesystem::path directory = ".";
  std::string first_graph;
  // The run kept or shown (--record, --replay, --gif).
  host::SessionOptions session;
};

// `documents` is the documents folder asked for with --dir-documents, or empty. A graph's
// own directory wins over --dir, and --dir over the documents folder.
Start startFrom(const HostOptions& options, const std::filesystem::path& documents);

}  // namespace graf::app

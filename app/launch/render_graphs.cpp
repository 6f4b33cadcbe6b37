#include "app/launch/render_graphs.h"

#include <cstdio>

#include "app/program.h"
#include "console/console.h"
#include "console/errors/errors.h"
#include "host/frame/png_writer.h"
#include "host/headless/headless_host.h"

namespace graf::app {

namespace {

// The banner throws 30 keys away and waits for one more.
constexpr int kBannerKeys = 31;

}  // namespace

std::optional<std::string> renderGraph(const std::filesystem::path& graph,
                                       const std::filesystem::path& png) {
  const std::filesystem::path directory =
      graph.has_parent_path() ? graph.parent_path() : std::filesystem::path(".");
  const std::string name = graph.has_filename() ? graph.filename().string() : ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    return std::string(console::errorMessage(console::kPathNotFound));
  }
  // In-memory streams with standard input as the console: the keys come from the script,
  // and nothing the program prints reaches the process's own output.
  host::HeadlessHost headless({.start_directory = directory, .capture_streams = true});
  std::optional<std::string> failure = "the chart was not drawn";
  {
    console::Console console(headless.host());
    Program program(console, name);
    headless.keys().type(std::string(kBannerKeys, ' '));
    // The first wait with no key left is the chart's, or the error screen's when the
    // graph could not be drawn; either way the run ends there.
    headless.keys().onIdle([&](auto& keys) {
      if (console.currentPlace().segment == static_cast<std::uint16_t>(Place::kChart)) {
        const host::HeadlessDisplay& display = headless.display();
        failure = writePng(png.string(), *display.frame(), *display.palette())
                      ? std::nullopt
                      : std::optional<std::string>("cannot write " + png.string());
      } else if (console.errors().ErrorNumber() != 0) {
        failure = std::string(console::errorMessage(console.errors().ErrorNumber()));
      }
      keys.closeWindow();
    });
    program.run();
  }
  headless.finish();
  return failure;
}

std::filesystem::path renderedName(const std::filesystem::path& graph,
                                   const std::filesystem::path& out_dir) {
  std::filesystem::path png = graph.stem();
  png += ".png";
  if (!out_dir.empty()) return out_dir / png;
  return graph.has_parent_path() ? graph.parent_path() / png : png;
}

std::string printableName(const std::string& name) {
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // U+0080..U+009F, the C1 controls, arrive in UTF-8 as C2 80..C2 9F.
    const bool c1 = byte == 0xC2 && i + 1 < name.size() &&
                    static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (byte >= 0x20 && byte != 0x7F && byte != '\\' && !c1) {
      shown += name[i];
      continue;
    }
    const unsigned code = c1 ? static_cast<unsigned char>(name[++i]) : byte;
    char escape[8];
    std::snprintf(escape, sizeof escape, code == '\\' ? "\\\\" : "\\x%02X", code);
    shown += escape;
  }
  return shown;
}

int renderGraphs(const std::vector<std::string>& graphs, const std::filesystem::path& out_dir,
                 const RenderReport& report) {
  int status = 0;
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    const std::filesystem::path graph = graphs[i];
    if (const auto failure = renderGraph(graph, renderedName(graph, out_dir))) {
      report.failure(printableName(graphs[i]) + ": " + *failure);
      status = 1;
    }
    if (report.progress) report.progress(i + 1, graphs.size());
  }
  return status;
}

}  // namespace graf::app

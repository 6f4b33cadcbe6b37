#include "app/launch/render_report.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

#include "app/launch/render_jobs.h"

namespace graf::app {

namespace {

// Many graphs on a terminal get a progress line, rewritten in place at most ten times a
// second so that it costs nothing beside the rendering.
constexpr std::size_t kProgressFrom = 10;

}  // namespace

int renderGraphsToStandardError(const std::vector<std::string>& graphs,
                                const std::filesystem::path& out_dir, unsigned jobs) {
  const bool show_progress = graphs.size() > kProgressFrom && ::isatty(STDERR_FILENO) == 1;
  bool progress_shown = false;
  auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const auto clearProgress = [&] {
    if (progress_shown) std::cerr << "\r" << std::string(40, ' ') << "\r";
    progress_shown = false;
  };
  RenderReport report;
  report.failure = [&](const std::string& line) {
    clearProgress();
    std::cerr << line << "\n";
  };
  if (show_progress) {
    report.progress = [&](std::size_t done, std::size_t total) {
      const auto now = std::chrono::steady_clock::now();
      if (done < total && now - last < std::chrono::milliseconds(100)) return;
      last = now;
      std::cerr << "\rgraf: rendered " << done << " of " << total << std::flush;
      if (done == total) std::cerr << "\n";
      progress_shown = done < total;
    };
  }
  return renderGraphs(graphs, out_dir, jobs != 0 ? jobs : availableCores(), report);
}

}  // namespace graf::app

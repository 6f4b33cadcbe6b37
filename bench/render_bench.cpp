// Graph files rendered to pictures in one process, as `graf --render` does: a folder of
// three-column graphs, each loaded, drawn and written as a PNG.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/launch/render_jobs.h"

namespace {

constexpr int kGraphs = 200;

void BM_RenderGraphs(benchmark::State& state) {
  char pattern[] = "/tmp/graf-render-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  std::vector<std::string> graphs;
  for (int i = 0; i < kGraphs; ++i) {
    const auto path = dir / ("g" + std::to_string(i) + ".grf");
    std::ofstream(path, std::ios::binary)
        << " 3 \r\njedna\r\n " << i + 1 << " \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n";
    graphs.push_back(path.string());
  }
  const graf::app::RenderReport report{.failure = [](const std::string&) { std::abort(); }};
  for (auto _ : state) {
    benchmark::DoNotOptimize(graf::app::renderGraphs(graphs, {}, 1, report));
  }
  state.counters["graphs_per_s"] =
      benchmark::Counter(static_cast<double>(kGraphs) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RenderGraphs)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

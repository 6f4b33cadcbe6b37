// Whole rounds of the program on the headless host with redirected input: a new graph of
// 52 columns entered, drawn and saved, then loaded and drawn again.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "console/console.h"
#include "host/headless/headless_host.h"

namespace {

std::string roundKeys() {
  const std::string past_wait(31, ' ');  // 30 flushed keys and the key waited for
  std::string keys = past_wait + "1\r52\r";
  for (int i = 1; i <= 52; ++i) keys += "t" + std::to_string(i) + "\r";
  for (int i = 1; i <= 52; ++i) keys += std::to_string(i * 7 % 100) + ".5\r";
  keys += past_wait + "a\rbig\r";  // the chart's wait, then the save
  keys += past_wait + "2\rbig\r";  // the banner, then the load
  keys += past_wait;               // the chart of the loaded graph
  return keys;
}

void BM_Round52Columns(benchmark::State& state) {
  char pattern[] = "/tmp/graf-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string keys = roundKeys();
  for (auto _ : state) {
    graf::host::HeadlessHost headless(
        {.start_directory = dir, .capture_streams = true, .captured_input = keys});
    graf::console::Console console(headless.host());
    graf::app::Program program(console);
    benchmark::DoNotOptimize(program.run());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Round52Columns)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading a field through a long run of the bytes it drops: a sparse file of zeros read
// block by block from the disk, the way a load meets one.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/files/field_reader.h"
#include "console/files/file_table.h"
#include "host/system/files.h"

namespace {

void BM_FieldOverSparseZeros(benchmark::State& state) {
  const auto size_bytes = static_cast<off_t>(state.range(0)) << 20;
  char pattern[] = "/tmp/graf-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::fclose(std::fopen((dir + "/zeros.grf").c_str(), "wb"));
  if (truncate((dir + "/zeros.grf").c_str(), size_bytes) != 0) state.SkipWithError("truncate");
  graf::host::SystemFiles disk(dir);
  for (auto _ : state) {
    graf::console::FileTable files(disk, {});
    files.OpenFile("zeros.grf", 2, graf::console::FileMode::kInput);
    float count = -1;
    graf::console::ReadField(files, 2, count);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size_bytes);
  std::filesystem::remove_all(dir);
}
// 1024 MB: the sparse gigabyte of zeros a load may be handed.
BENCHMARK(BM_FieldOverSparseZeros)->Arg(1024)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

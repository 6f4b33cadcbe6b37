// The screen's bulk operations against a plain memset of the same 307,200 bytes.

#include <benchmark/benchmark.h>

#include <cstring>

#include "console/screen/screen.h"
#include "host/headless/headless_display.h"

namespace {

using graf::console::Screen;

// Members are built in declaration order, so the display must stand before the screen that takes
// it. The mode is set once both exist.
struct ScreenInMode {
  ScreenInMode() { screen.SetGraphicsMode(12); }
  graf::host::HeadlessDisplay display;
  Screen screen{display};
};

void BM_MemsetFrame(benchmark::State& state) {
  graf::host::Frame frame{};
  int colour = 0;
  for (auto _ : state) {
    // The value runs 1 to 15, then 0, so successive passes write different bytes.
    std::memset(frame.data(), ++colour & 15, frame.size());
    benchmark::DoNotOptimize(frame.data());
    // Makes the compiler treat the frame as read, so the writes cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(BM_MemsetFrame);

void BM_ClearScreen(benchmark::State& state) {
  ScreenInMode s;
  for (auto _ : state) {
    s.screen.ClearScreen();
    benchmark::DoNotOptimize(s.screen.frame().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.screen.frame().size()));
}
BENCHMARK(BM_ClearScreen);

void BM_FillBoxFullScreen(benchmark::State& state) {
  ScreenInMode s;
  int colour = 0;
  for (auto _ : state) {
    // Counting both corners, 640 x 480 gives 307,200 pixels, as many as the bytes of the memset.
    s.screen.FillBox(0, 0, 639, 479, ++colour & 15);
    benchmark::DoNotOptimize(s.screen.frame().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.screen.frame().size()));
}
BENCHMARK(BM_FillBoxFullScreen);

void BM_PrintFullRow(benchmark::State& state) {
  ScreenInMode s;
  const std::string row(80, 'x');
  for (auto _ : state) {
    // Puts the cursor back each pass; otherwise printing would go on from where the last row
    // ended.
    s.screen.MoveCursor(10, 1);
    s.screen.PrintText(row, false);
  }
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_PrintFullRow);

}  // namespace

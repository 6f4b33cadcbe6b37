#include "app/launch/render_graphs.h"

#include "app/program.h"
#include "console/console.h"
#include "console/errors/errors.h"
#include "host/frame/png_file.h"
#include "host/frame/png_writer.h"
#include "host/headless/headless_host.h"
#include "host/system/end_signals.h"
#include "host/system/one_file_drive.h"
#include "host/text/printable_text.h"

namespace graf::app {

namespace {

// The banner throws 30 keys away and waits for one more.
constexpr int kBannerKeys = 31;

bool ending() {
  return host::EndSignals::caught() != 0;
}

std::string cannotWrite(const std::filesystem::path& png, const std::string& why) {
  return "cannot write " + host::printableText(png.string()) + ": " + host::printableText(why);
}

void writeChart(DrawnChart& chart, const host::HeadlessDisplay& display,
                host::PngEncoder& encoder) {
  const std::span<const std::uint8_t> bytes = encoder.encode(*display.frame(), *display.palette());
  if (bytes.empty()) {
    chart.failure = cannotWrite(chart.png, host::kNoPngSupport);
    return;
  }
  auto file = std::make_unique<host::FileReplacement>(chart.png,
                                                      host::FileReplacement::Temporary::kUnnamed);
  if (!file->write(bytes)) {
    chart.failure = cannotWrite(chart.png, file->failure());
    return;
  }
  chart.file = std::move(file);
}

}  // namespace

DrawnChart drawChart(const std::filesystem::path& graph, const std::filesystem::path& png,
                     host::PngEncoder& encoder) {
  DrawnChart chart{.failure = "the chart was not drawn", .png = png};
  host::OneFileDrive drive(graph);
  // In-memory streams with standard input as the console: the keys come from the script,
  // and nothing the program prints reaches the process's own output.
  host::HeadlessHost headless({.files = &drive, .capture_streams = true});
  {
    console::Console console(headless.host());
    Program program(console, host::OneFileDrive::kName);
    headless.keys().type(std::string(kBannerKeys, ' '));
    // The first wait with no key left is the chart's, or the error screen's when the
    // graph could not be drawn; either way the run ends there.
    headless.keys().onIdle([&](auto& keys) {
      if (console.currentPlace().segment == static_cast<std::uint16_t>(Place::kChart)) {
        chart.failure.reset();
        writeChart(chart, headless.display(), encoder);
      } else if (console.errors().ErrorNumber() != 0) {
        chart.failure = std::string(console::errorMessage(console.errors().ErrorNumber()));
      }
      keys.closeWindow();
    });
    program.run();
  }
  headless.finish();
  if (ending()) return {.png = png};
  return chart;
}

std::vector<std::optional<std::string>> putInPlace(std::span<DrawnChart> charts) {
  std::vector<std::optional<std::string>> outcomes(charts.size());
  std::vector<host::FileReplacement*> files;
  for (DrawnChart& chart : charts) {
    if (chart.file) files.push_back(chart.file.get());
  }
  if (!ending()) host::FileReplacement::syncTogether(files);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    DrawnChart& chart = charts[i];
    if (chart.failure || !chart.file) {
      outcomes[i] = chart.failure;
      continue;
    }
    // A signal that came while the charts were drawn, written or synced abandons every
    // one not yet in place; the renames before it stand, each whole.
    if (ending()) {
      chart.file.reset();
      continue;
    }
    const bool placed = chart.file->replaceTarget(host::FileReplacement::DirectorySync::kByCaller);
    const std::string why = chart.file->failure();
    chart.file.reset();
    if (!placed) outcomes[i] = cannotWrite(chart.png, why);
  }
  return outcomes;
}

}  // namespace graf::app

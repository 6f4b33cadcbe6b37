#include "app/launch/render_graphs.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/launch/render_plan.h"
#include "app/program.h"
#include "console/console.h"
#include "console/errors/errors.h"
#include "host/frame/png_file.h"
#include "host/frame/png_writer.h"
#include "host/headless/headless_host.h"
#include "host/posix/end_signals.h"
#include "host/posix/file_replacement.h"
#include "host/posix/one_file_drive.h"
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

// The chart as one transaction: a signal that comes while it is written abandons it.
std::optional<std::string> writeChart(const std::filesystem::path& png,
                                      const host::HeadlessDisplay& display) {
  const std::vector<std::uint8_t> bytes = host::encodePng(*display.frame(), *display.palette());
  if (bytes.empty()) return cannotWrite(png, host::kNoPngSupport);
  const std::filesystem::path target = host::throughLinks(png);
  host::FileReplacement file(target.parent_path(), ".png",
                             host::FileReplacement::Temporary::kUnnamed);
  if (!file.write(bytes)) return cannotWrite(png, file.failure());
  if (ending()) return std::nullopt;
  if (!file.replace(target.filename().string())) return cannotWrite(png, file.failure());
  return std::nullopt;
}

// The outcome of one task, handed from the job that drew it to the reporting thread.
struct Outcome {
  bool done = false;
  std::optional<std::string> failure;
};

std::optional<std::string> runTask(const RenderTask& task) {
  if (task.refusal) return task.refusal;
  if (task.repeat) return std::nullopt;
  return renderGraph(task.graph, task.png);
}

// Draws the tasks on `jobs` threads and hands each outcome to `reportOutcome` on this
// thread, in the order of the tasks, as soon as it and all before it are done.
template <typename ReportOutcome>
void renderInParallel(const std::vector<RenderTask>& tasks, unsigned jobs,
                      ReportOutcome reportOutcome) {
  std::vector<Outcome> outcomes(tasks.size());
  std::mutex mutex;
  std::condition_variable finished_one;
  std::atomic<std::size_t> next{0};
  std::size_t jobs_running = 0;
  const auto work = [&] {
    for (std::size_t i; !ending() && (i = next.fetch_add(1)) < tasks.size();) {
      std::optional<std::string> failure = runTask(tasks[i]);
      const std::lock_guard lock(mutex);
      outcomes[i] = {true, std::move(failure)};
      finished_one.notify_all();
    }
    const std::lock_guard lock(mutex);
    --jobs_running;
    finished_one.notify_all();
  };
  std::vector<std::jthread> workers;
  for (unsigned j = 0; j < jobs; ++j) {
    const std::lock_guard lock(mutex);
    ++jobs_running;
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than asked for draw the same pictures, only later.
      --jobs_running;
      break;
    }
  }
  if (workers.empty()) {
    jobs_running = 1;
    work();
  }
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    Outcome outcome;
    {
      std::unique_lock lock(mutex);
      finished_one.wait(lock, [&] { return outcomes[i].done || jobs_running == 0; });
      if (!outcomes[i].done) break;
      outcome = std::move(outcomes[i]);
    }
    reportOutcome(i, outcome.failure);
  }
}

}  // namespace

std::optional<std::string> renderGraph(const std::filesystem::path& graph,
                                       const std::filesystem::path& png) {
  host::OneFileDrive drive(graph);
  // In-memory streams with standard input as the console: the keys come from the script,
  // and nothing the program prints reaches the process's own output.
  host::HeadlessHost headless({.files = &drive, .capture_streams = true});
  std::optional<std::string> failure = "the chart was not drawn";
  {
    console::Console console(headless.host());
    Program program(console, host::OneFileDrive::kName);
    headless.keys().type(std::string(kBannerKeys, ' '));
    // The first wait with no key left is the chart's, or the error screen's when the
    // graph could not be drawn; either way the run ends there.
    headless.keys().onIdle([&](auto& keys) {
      if (console.currentPlace().segment == static_cast<std::uint16_t>(Place::kChart)) {
        failure = writeChart(png, headless.display());
      } else if (console.errors().ErrorNumber() != 0) {
        failure = std::string(console::errorMessage(console.errors().ErrorNumber()));
      }
      keys.closeWindow();
    });
    program.run();
  }
  headless.finish();
  if (ending()) return std::nullopt;
  return failure;
}

unsigned availableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

int renderGraphs(const std::vector<std::string>& graphs, const std::filesystem::path& out_dir,
                 unsigned jobs, const RenderReport& report) {
  const std::vector<RenderTask> tasks = planRender(graphs, out_dir);
  int status = 0;
  const auto reportOutcome = [&](std::size_t i, const std::optional<std::string>& failure) {
    if (failure) {
      report.failure(host::printableText(graphs[i]) + ": " + *failure);
      status = 1;
    }
    if (report.progress) report.progress(i + 1, tasks.size());
  };
  jobs = static_cast<unsigned>(
      std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(1, tasks.size())));
  if (jobs == 1) {
    for (std::size_t i = 0; i < tasks.size() && !ending(); ++i) reportOutcome(i, runTask(tasks[i]));
  } else {
    renderInParallel(tasks, jobs, reportOutcome);
  }
  if (const int signal_number = host::EndSignals::caught(); signal_number != 0) {
    return 128 + signal_number;
  }
  return status;
}

}  // namespace graf::app

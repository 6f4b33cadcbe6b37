#include "app/launch/render_jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "app/launch/render_graphs.h"
#include "app/launch/render_plan.h"
#include "host/system/end_signals.h"
#include "host/system/process_limits.h"
#include "host/text/printable_text.h"

namespace graf::app {

namespace {

bool ending() {
  return host::EndSignals::caught() != 0;
}

void syncFolders(const std::vector<RenderTask>& tasks) {
  std::set<std::filesystem::path> folders;
  for (const RenderTask& task : tasks) folders.insert(host::throughLinks(task.png).parent_path());
  for (const auto& folder : folders) host::syncDirectory(folder);
}

// Drawing is work for a core; putting a picture in place is mostly waiting for the disk
// to sync it. So the jobs that draw hand each chart to as many that sync and rename, and
// the disk's waits never hold a core back from drawing.
class Pipeline {
 public:
  using ReportOutcome = std::function<void(std::size_t, const std::optional<std::string>&)>;

  Pipeline(const std::vector<RenderTask>& tasks, unsigned jobs)
      : tasks_(tasks), jobs_(jobs), outcomes_(tasks.size()) {}

  // Runs the jobs and hands each outcome to `report` on this thread, in the order of the
  // tasks, as soon as it and all before it are done.
  void run(const ReportOutcome& report) {
    std::vector<std::thread> threads;
    // Whatever ends the reporting, no job outlives the run.
    struct Joined {
      std::vector<std::thread>& threads;
      ~Joined() {
        for (std::thread& thread : threads) thread.join();
      }
    } joined{threads};
    // Drawers first: a placer that finds no drawer running has nothing to wait for, and a
    // drawer that finds no placer puts its picture in place itself.
    start(threads, drawers_, [this] { draw(); });
    if (threads.empty()) {
      // Not one thread could be had: this one draws everything itself.
      {
        const std::lock_guard lock(mutex_);
        drawers_ = 1;
      }
      draw();
    } else {
      start(threads, placers_, [this] { place(); });
    }
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
      Outcome outcome;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return outcomes_[i].done || (drawers_ == 0 && placers_ == 0); });
        if (!outcomes_[i].done) break;
        outcome = std::move(outcomes_[i]);
      }
      report(i, outcome.failure);
    }
  }

 private:
  struct Outcome {
    bool done = false;
    std::optional<std::string> failure;
  };
  // Each drawn chart holds a file open until it is placed: a bound on the queue is a
  // bound on the descriptors.
  static constexpr std::size_t kMostWaitingPerJob = 1;

  template <typename Work>
  void start(std::vector<std::thread>& threads, std::size_t& running, Work work) {
    for (unsigned j = 0; j < jobs_; ++j) {
      const std::lock_guard lock(mutex_);
      try {
        threads.emplace_back(work);
        ++running;
      } catch (const std::system_error&) {
        // Fewer threads than asked for make the same pictures, only later.
        return;
      }
    }
  }

  void finish(std::size_t i, std::optional<std::string> failure) {
    const std::lock_guard lock(mutex_);
    outcomes_[i] = {true, std::move(failure)};
    changed_.notify_all();
  }

  void draw() {
    for (std::size_t i; !ending() && (i = next_.fetch_add(1)) < tasks_.size();) {
      const RenderTask& task = tasks_[i];
      if (task.refusal || task.repeat) {
        finish(i, task.refusal);
        continue;
      }
      DrawnChart chart = drawChart(task.graph, task.png);
      std::unique_lock lock(mutex_);
      if (placers_ == 0 || !chart.file) {
        lock.unlock();
        finish(i, putInPlace(chart));
        continue;
      }
      changed_.wait(lock, [&] { return drawn_.size() < kMostWaitingPerJob * jobs_; });
      drawn_.emplace_back(i, std::move(chart));
      changed_.notify_all();
    }
    const std::lock_guard lock(mutex_);
    --drawers_;
    changed_.notify_all();
  }

  void place() {
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !drawn_.empty() || drawers_ == 0; });
      if (drawn_.empty()) break;
      auto [i, chart] = std::move(drawn_.front());
      drawn_.pop_front();
      changed_.notify_all();
      lock.unlock();
      finish(i, putInPlace(chart));
    }
    const std::lock_guard lock(mutex_);
    --placers_;
    changed_.notify_all();
  }

  const std::vector<RenderTask>& tasks_;
  const unsigned jobs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Outcome> outcomes_;
  std::deque<std::pair<std::size_t, DrawnChart>> drawn_;  // waiting to be put in place
  std::atomic<std::size_t> next_{0};
  std::size_t drawers_ = 0;
  std::size_t placers_ = 0;
};

// A job holds at most this many files at once: the graph it reads, and a picture (its
// file and its folder) being written, waiting and being placed.
constexpr unsigned kFilesPerJob = 8;
// What the process holds besides: its streams, the signals' pipe, the libraries'.
constexpr unsigned kFilesBeside = 32;

}  // namespace

unsigned availableCores() {
  return host::availableCores();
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
    for (std::size_t i = 0; i < tasks.size() && !ending(); ++i) {
      const RenderTask& task = tasks[i];
      reportOutcome(i,
                    task.refusal || task.repeat ? task.refusal : renderGraph(task.graph, task.png));
    }
  } else {
    Pipeline(tasks, host::jobsTheOpenFilesAllow(jobs, kFilesPerJob, kFilesBeside))
        .run(reportOutcome);
  }
  syncFolders(tasks);
  if (const int signal_number = host::EndSignals::caught(); signal_number != 0) {
    return 128 + signal_number;
  }
  return status;
}

}  // namespace graf::app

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
#include "host/frame/png_writer.h"
#include "host/system/end_signals.h"
#include "host/system/process_limits.h"
#include "host/system/stale_temporaries.h"
#include "host/text/printable_text.h"

namespace graf::app {

namespace {

bool ending() {
  return host::EndSignals::caught() != 0;
}

// The folders the pictures go to, each once.
std::set<std::filesystem::path> pictureFolders(const std::vector<RenderTask>& tasks) {
  std::set<std::filesystem::path> folders;
  for (const RenderTask& task : tasks) {
    if (!task.refusal && !task.repeat) folders.insert(host::throughLinks(task.png).parent_path());
  }
  return folders;
}

// A picture holds two descriptors from the moment its file is made until it is in place:
// its folder and its file; while it is renamed into place, a third for a moment. A graph
// being read holds one, and only before its picture.
constexpr std::size_t kDescriptorsPerPicture = 2;
constexpr std::size_t kDescriptorsWhilePlacing = 1;
// One sync makes at most this many pictures of a job last: enough that the disk's cost is
// shared by many, few enough that the renames follow the drawing closely.
constexpr std::size_t kMostPicturesPerSync = 64;

// How a run is laid out: the jobs that draw, and how many drawn pictures may wait for
// their sync and rename beyond the ones being drawn, within the descriptors the process
// has left.
struct Layout {
  unsigned drawers = 1;
  std::size_t waiting = 0;
  unsigned placers = 0;
};

Layout layoutFor(unsigned jobs, std::optional<std::size_t> free_descriptors) {
  Layout layout;
  if (!free_descriptors) {
    layout.drawers = jobs;
    layout.waiting = kMostPicturesPerSync * jobs;
    layout.placers = jobs == 1 ? 0 : jobs;
    return layout;
  }
  const std::size_t room = *free_descriptors;
  // A job that draws may have to put its own picture in place. One job draws even where
  // nothing is left: its failures then say why.
  constexpr std::size_t kPerDrawer = kDescriptorsPerPicture + kDescriptorsWhilePlacing;
  layout.drawers = static_cast<unsigned>(std::clamp<std::size_t>(room / kPerDrawer, 1, jobs));
  const std::size_t left = room - std::min(room, layout.drawers * kPerDrawer);
  if (jobs == 1) {
    // One job is one thread: it puts its pictures in place itself, a batch at a time.
    layout.waiting = std::min(left / kDescriptorsPerPicture, kMostPicturesPerSync);
    return layout;
  }
  for (unsigned placers = layout.drawers; placers > 0; --placers) {
    if (left <= placers * kDescriptorsWhilePlacing) continue;
    const std::size_t waiting =
        std::min<std::size_t>((left - placers * kDescriptorsWhilePlacing) / kDescriptorsPerPicture,
                              kMostPicturesPerSync * layout.drawers);
    if (waiting < placers) continue;
    layout.placers = placers;
    layout.waiting = waiting;
    break;
  }
  return layout;
}

// Drawing is work for a core; putting pictures in place is mostly waiting for the disk to
// sync them. So the jobs that draw hand each chart to jobs that sync a batch of them at
// once and rename each, and the disk's waits never hold a core back from drawing. Where
// the descriptors leave no room for a picture to wait, a job puts its own in place.
class Pipeline {
 public:
  using ReportOutcome = std::function<void(std::size_t, const std::optional<std::string>&)>;

  Pipeline(const std::vector<RenderTask>& tasks, const Layout& layout)
      : tasks_(tasks), layout_(layout), outcomes_(tasks.size()) {}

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
    if (layout_.drawers > 1 || layout_.placers > 0) {
      // Drawers first: a placer that finds no drawer running has nothing to wait for, and
      // a drawer that finds no placer puts its pictures in place itself.
      start(threads, layout_.drawers, drawers_, [this] { draw(); });
      if (!threads.empty()) start(threads, layout_.placers, placers_, [this] { place(); });
    }
    if (threads.empty()) {
      // One job, or not one thread could be had: this thread draws everything itself,
      // reporting as it goes.
      {
        const std::lock_guard lock(mutex_);
        drawers_ = 1;
      }
      draw(report);
      reportInOrder(report, false);
      return;
    }
    reportInOrder(report, true);
  }

 private:
  struct Outcome {
    bool done = false;
    std::optional<std::string> failure;
  };
  struct Drawn {
    std::size_t task;
    DrawnChart chart;
  };

  template <typename Work>
  void start(std::vector<std::thread>& threads, unsigned count, std::size_t& running, Work work) {
    for (unsigned j = 0; j < count; ++j) {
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

  // Reports the outcomes done so far in order; `wait` waits for the rest as long as a job
  // runs.
  void reportInOrder(const ReportOutcome& report, bool wait) {
    for (; reported_ < tasks_.size(); ++reported_) {
      Outcome outcome;
      {
        std::unique_lock lock(mutex_);
        if (wait) {
          changed_.wait(
              lock, [&] { return outcomes_[reported_].done || (drawers_ == 0 && placers_ == 0); });
        }
        if (!outcomes_[reported_].done) break;
        outcome = std::move(outcomes_[reported_]);
      }
      report(reported_, outcome.failure);
    }
  }

  void finish(std::size_t i, std::optional<std::string> failure) {
    const std::lock_guard lock(mutex_);
    outcomes_[i] = {true, std::move(failure)};
    changed_.notify_all();
  }

  void placeAll(std::vector<Drawn>& batch) {
    std::vector<DrawnChart> charts;
    charts.reserve(batch.size());
    for (Drawn& drawn : batch) charts.push_back(std::move(drawn.chart));
    const std::vector<std::optional<std::string>> failures = putInPlace(charts);
    for (std::size_t k = 0; k < batch.size(); ++k) finish(batch[k].task, failures[k]);
    batch.clear();
  }

  // Draws graphs until none is left. Without placers the job keeps what it drew until
  // its share of the waiting room is full, and then puts it in place itself; `report`,
  // when given, reports in order after each batch (the only job does that).
  void draw(const ReportOutcome& report = {}) {
    host::PngEncoder encoder;
    std::vector<Drawn> own;
    const std::size_t own_most = 1 + layout_.waiting / layout_.drawers;
    const auto placeOwn = [&] {
      placeAll(own);
      if (report) reportInOrder(report, false);
    };
    for (std::size_t i; !ending() && (i = next_.fetch_add(1)) < tasks_.size();) {
      const RenderTask& task = tasks_[i];
      if (task.refusal || task.repeat) {
        finish(i, task.refusal);
        continue;
      }
      DrawnChart chart = drawChart(task.graph, task.png, encoder);
      if (!chart.file) {
        finish(i, chart.failure);
        continue;
      }
      std::unique_lock lock(mutex_);
      if (placers_ == 0) {
        lock.unlock();
        own.push_back({i, std::move(chart)});
        if (own.size() >= own_most) placeOwn();
        continue;
      }
      changed_.wait(lock, [&] { return waiting_ < layout_.waiting; });
      drawn_.push_back({i, std::move(chart)});
      ++waiting_;
      // A placer wakes for a whole batch, not for every picture.
      if (drawn_.size() >= batchSize()) changed_.notify_all();
    }
    placeOwn();
    const std::lock_guard lock(mutex_);
    --drawers_;
    changed_.notify_all();
  }

  // How many pictures a placer waits for before it syncs them: its share of the waiting
  // room, so that one sync serves as many as the descriptors allow.
  std::size_t batchSize() const {
    return std::clamp<std::size_t>(layout_.waiting / std::max(1u, layout_.placers), 1,
                                   kMostPicturesPerSync);
  }

  void place() {
    const std::size_t batch_size = batchSize();
    for (std::vector<Drawn> batch;;) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return drawn_.size() >= batch_size || drawers_ == 0; });
        if (drawn_.empty()) break;
        while (!drawn_.empty() && batch.size() < batch_size) {
          batch.push_back(std::move(drawn_.front()));
          drawn_.pop_front();
        }
      }
      const std::size_t placed = batch.size();
      placeAll(batch);
      const std::lock_guard lock(mutex_);
      // Only now are their descriptors given back.
      waiting_ -= placed;
      changed_.notify_all();
    }
    const std::lock_guard lock(mutex_);
    --placers_;
    changed_.notify_all();
  }

  const std::vector<RenderTask>& tasks_;
  const Layout layout_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Outcome> outcomes_;
  std::size_t reported_ = 0;
  std::deque<Drawn> drawn_;  // waiting to be put in place
  std::size_t waiting_ = 0;  // drawn and not yet in place, held by the placers or waiting
  std::atomic<std::size_t> next_{0};
  std::size_t drawers_ = 0;
  std::size_t placers_ = 0;
};

}  // namespace

unsigned availableCores() {
  return host::availableCores();
}

int renderGraphs(const std::vector<std::string>& graphs, const std::filesystem::path& out_dir,
                 unsigned jobs, const RenderReport& report) {
  const std::vector<RenderTask> tasks = planRender(graphs, out_dir);
  const std::set<std::filesystem::path> folders = pictureFolders(tasks);
  // What a run that was killed left where the pictures go does not last.
  for (const auto& folder : folders) host::removeStaleTemporaries(folder);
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
  Pipeline(tasks, layoutFor(jobs, host::freeDescriptors())).run(reportOutcome);
  // The renames last once their folders are synced, each once for the whole run.
  for (const auto& folder : folders) host::syncDirectory(folder);
  if (const int signal_number = host::EndSignals::caught(); signal_number != 0) {
    return 128 + signal_number;
  }
  return status;
}

}  // namespace graf::app

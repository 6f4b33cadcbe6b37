// Preloaded into graf by e2e.output_faults: faults and signals at the steps that put a
// new file (a picture, a recording, a graph) in place. GRAF_TEST_FAULT is STEP:WHAT:N:
// at the Nth time STEP happens to a new file, WHAT happens. STEP is
//   written  a write to a new file (its bytes are taken first)
//   synced   fsync or syncfs of one (done first)
//   renamed  a rename or link that names one (done first)
//   closed   its close
// and WHAT is a signal number, sent to the process itself, or EIO or ENOSPC, the step's
// result instead (a failing close still closes). A file whose sync failed fails every
// later sync too, as a file whose data the disk could not take does. GRAF_TEST_FAULT_LOG, if set,
// gets a line when the fault happens, so that the test knows the step was reached.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

enum class Step { kNone, kWritten, kSynced, kRenamed, kClosed };

struct Fault {
  Step step = Step::kNone;
  int signal_number = 0;
  int error = 0;
  long nth = 1;
};

Fault parse() {
  Fault fault;
  const char* text = std::getenv("GRAF_TEST_FAULT");
  if (text == nullptr) return fault;
  const char* what = std::strchr(text, ':');
  if (what == nullptr) return fault;
  const std::size_t step_length = static_cast<std::size_t>(what - text);
  const struct {
    const char* name;
    Step step;
  } steps[] = {{"written", Step::kWritten},
               {"synced", Step::kSynced},
               {"renamed", Step::kRenamed},
               {"closed", Step::kClosed}};
  for (const auto& s : steps) {
    if (std::strlen(s.name) == step_length && std::strncmp(text, s.name, step_length) == 0) {
      fault.step = s.step;
    }
  }
  ++what;
  if (std::strncmp(what, "EIO", 3) == 0) {
    fault.error = EIO;
  } else if (std::strncmp(what, "ENOSPC", 6) == 0) {
    fault.error = ENOSPC;
  } else {
    fault.signal_number = std::atoi(what);
  }
  if (const char* nth = std::strchr(what, ':')) fault.nth = std::atol(nth + 1);
  return fault;
}

const Fault& fault() {
  static const Fault parsed = parse();
  return parsed;
}

constexpr int kTracked = 1 << 16;
std::atomic<bool> g_new_file[kTracked];
std::atomic<bool> g_unsyncable[kTracked];
std::atomic<long> g_seen{0};

bool isNew(int fd) {
  return fd >= 0 && fd < kTracked && g_new_file[fd].load();
}

void note(const char* what) {
  const char* log = std::getenv("GRAF_TEST_FAULT_LOG");
  if (log == nullptr) return;
  const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, what, std::strlen(what));
  ::close(fd);
}

// Whether the fault is due now, at `step`; then it is noted, and a signal is sent.
bool due(Step step) {
  if (fault().step != step || g_seen.fetch_add(1) + 1 != fault().nth) return false;
  note("fault\n");
  // To this thread, so that the signal is handled before the step returns.
  if (fault().signal_number != 0) ::raise(fault().signal_number);
  return fault().error != 0;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool makesNewFile(int flags) {
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE) return true;
#endif
  return (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
}

bool takesMode(int flags) {
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE) return true;
#endif
  return (flags & O_CREAT) != 0;
}

int opened(int fd, int flags) {
  if (fd >= 0 && fd < kTracked) {
    g_new_file[fd] = makesNewFile(flags);
    g_unsyncable[fd] = false;
  }
  return fd;
}

// The real open `name`, its mode read from `args` where the flags give one, noted.
int openThrough(const char* name, int dir, const char* path, int flags, va_list args) {
  const mode_t mode = takesMode(flags) ? static_cast<mode_t>(va_arg(args, int)) : 0;
  using OpenAt = int (*)(int, const char*, int, ...);
  return opened(real<OpenAt>(name)(dir, path, flags, mode), flags);
}

bool namesTemporary(const char* from) {
  return std::strncmp(from, ".graf-", 6) == 0 || std::strncmp(from, "/proc/self/fd/", 14) == 0;
}

}  // namespace

extern "C" {

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openThrough("openat", dir, path, flags, args);
  va_end(args);
  return fd;
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = openThrough("openat64", dir, path, flags, args);
  va_end(args);
  return fd;
}

ssize_t write(int fd, const void* bytes, size_t size) {
  const ssize_t n = real<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, size);
  if (isNew(fd) && due(Step::kWritten)) {
    errno = fault().error;
    return -1;
  }
  return n;
}

// A sync of a new file, done by `sync`, with the fault where it is due. One at a time, so
// that no other job's sync ends between the one the fault strikes and its signal.
static int synced(int fd, int (*sync)(int)) {
  static std::mutex one_at_a_time;
  const std::lock_guard lock(one_at_a_time);
  const int result = sync(fd);
  if (!isNew(fd)) return result;
  if (g_unsyncable[fd] || due(Step::kSynced)) {
    g_unsyncable[fd] = true;
    errno = fault().error;
    return -1;
  }
  return result;
}

int fsync(int fd) {
  return synced(fd, real<int (*)(int)>("fsync"));
}

int syncfs(int fd) {
  return synced(fd, real<int (*)(int)>("syncfs"));
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  using RenameAt = int (*)(int, const char*, int, const char*);
  const int result = real<RenameAt>("renameat")(from_dir, from, to_dir, to);
  if (result == 0 && namesTemporary(from) && due(Step::kRenamed)) {
    errno = fault().error;
    return -1;
  }
  return result;
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  using LinkAt = int (*)(int, const char*, int, const char*, int);
  const int result = real<LinkAt>("linkat")(from_dir, from, to_dir, to, flags);
  if (result == 0 && namesTemporary(from) && std::strncmp(to, ".graf-", 6) != 0 &&
      due(Step::kRenamed)) {
    errno = fault().error;
    return -1;
  }
  return result;
}

int close(int fd) {
  const bool was_new = isNew(fd);
  if (fd >= 0 && fd < kTracked) g_new_file[fd] = false;
  const int result = real<int (*)(int)>("close")(fd);
  if (was_new && due(Step::kClosed)) {
    errno = fault().error;
    return -1;
  }
  return result;
}

}  // extern "C"

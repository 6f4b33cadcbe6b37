#include "host/system/process_streams.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace graf::host {

namespace {

bool isConsoleHandle(void* handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
  const DWORD type = GetFileType(handle);
  return !(type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK);
}

}  // namespace

// The watch of a redirected standard input. Windows has no readiness wait for an
// anonymous pipe, so the watch thread makes the read itself, but only once the program has
// asked for a byte that was not there: it reads exactly that byte, never one ahead, and
// hands it over with a wake.
struct ProcessStreams::Watch {
  std::function<void()> wake;
  HANDLE input = nullptr;
  HANDLE armed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE thread = nullptr;
  std::mutex mutex;
  bool reading = false;     // the thread is reading the byte asked for
  int byte = kInputNotYet;  // the byte it read, or kInputEnd
  std::atomic<bool> stopping{false};

  static DWORD WINAPI run(void* self) {
    static_cast<Watch*>(self)->loop();
    return 0;
  }
  void loop() {
    for (;;) {
      WaitForSingleObject(armed, INFINITE);
      if (stopping) return;
      unsigned char got_byte = 0;
      DWORD got = 0;
      const bool ok = ReadFile(input, &got_byte, 1, &got, nullptr) != 0 && got == 1;
      if (stopping) return;
      {
        const std::lock_guard lock(mutex);
        byte = ok ? got_byte : kInputEnd;
        reading = false;
      }
      wake();
    }
  }
};

ProcessStreams::ProcessStreams()
    : input_is_console_(isConsoleHandle(GetStdHandle(STD_INPUT_HANDLE))),
      output_is_console_(isConsoleHandle(GetStdHandle(STD_OUTPUT_HANDLE))) {}

ProcessStreams::~ProcessStreams() {
  if (watch_ == nullptr) return;
  watch_->stopping = true;
  SetEvent(watch_->armed);
  // A read still blocked in a silent pipe is cancelled; should it not end, the thread is
  // left to the process's end rather than holding it up.
  CancelSynchronousIo(watch_->thread);
  if (WaitForSingleObject(watch_->thread, 200) != WAIT_OBJECT_0) return;
  CloseHandle(watch_->thread);
  CloseHandle(watch_->armed);
  delete watch_;
}

void ProcessStreams::watchInput(std::function<void()> wake) {
  if (input_is_console_ || watch_ != nullptr) return;
  auto watch = std::make_unique<Watch>();
  watch->wake = std::move(wake);
  watch->input = GetStdHandle(STD_INPUT_HANDLE);
  watch->thread = CreateThread(nullptr, 0, &Watch::run, watch.get(), 0, nullptr);
  if (watch->thread == nullptr) return;  // then the read blocks, as without a window
  watch_ = watch.release();
}

int ProcessStreams::readInputByte() {
  if (watch_ != nullptr) {
    const std::lock_guard lock(watch_->mutex);
    if (watch_->byte != kInputNotYet) {
      const int byte = watch_->byte;
      // The end stays the end.
      if (byte != kInputEnd) watch_->byte = kInputNotYet;
      return byte;
    }
    if (!watch_->reading) {
      watch_->reading = true;
      SetEvent(watch_->armed);
    }
    return kInputNotYet;
  }
  unsigned char byte = 0;
  DWORD got = 0;
  // A broken pipe is the end of the input; an end signal cancels the read.
  if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) != 0 && got == 1)
    return byte;
  return kInputEnd;
}

namespace {
void writeAll(DWORD which, std::string_view bytes) {
  HANDLE out = GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  while (!bytes.empty()) {
    DWORD put = 0;
    // Nobody is reading: the program goes on without its output.
    if (WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) == 0 ||
        put == 0)
      return;
    bytes.remove_prefix(put);
  }
}
}  // namespace

void ProcessStreams::writeOutput(std::string_view bytes) {
  writeAll(STD_OUTPUT_HANDLE, bytes);
}
void ProcessStreams::writeError(std::string_view bytes) {
  writeAll(STD_ERROR_HANDLE, bytes);
}

}  // namespace graf::host

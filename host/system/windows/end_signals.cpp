#include "host/system/end_signals.h"

#include <windows.h>

#include <atomic>
#include <csignal>

#include "host/system/windows/console_end_events.h"

namespace graf::host {

namespace {

// Windows runs the console handler on a thread of its own, which can reach nothing but
// these: the signal caught, the event that wakes a wait, the program's thread (whose
// blocking read is cancelled) and the event that says the ending has run.
std::atomic<int> g_caught{0};
std::atomic<HANDLE> g_wake{nullptr};
HANDLE g_program_thread = nullptr;
HANDLE g_finished = nullptr;

// Mingw's signal.h has no SIGHUP; a closed console is the hang-up of a terminal.
constexpr int kHangUp = 1;
constexpr int kBreak = 21;  // SIGBREAK

// With processed input off (graf owns the console in --terminal) Ctrl+C is a key, which the
// line editor reads. Windows then sends no event; Wine sends the event instead of the
// key, so the key is put back into the console's input, where the console's keys read it.
bool ctrlCIsAKey() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0 &&
         (mode & ENABLE_PROCESSED_INPUT) == 0;
}

void typeCtrlC() {
  INPUT_RECORD records[2]{};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0 ? TRUE : FALSE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = 'C';
    key.wVirtualScanCode = 0x2E;
    key.uChar.UnicodeChar = 3;
    key.dwControlKeyState = LEFT_CTRL_PRESSED;
  }
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records, 2, &written);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT && ctrlCIsAKey()) {
    typeCtrlC();
    return TRUE;
  }
  if (!deliverConsoleEvent(event)) return FALSE;
  // When the handler returns from these, Windows ends the process at once: the ending
  // gets the few seconds Windows allows to write the files back.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(g_finished, 4500);
  return TRUE;
}

}  // namespace

int endSignalFor(unsigned long console_event) {
  switch (console_event) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return kBreak;
    case CTRL_CLOSE_EVENT:
      return kHangUp;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return SIGTERM;
    default:
      return 0;
  }
}

bool deliverConsoleEvent(unsigned long console_event) {
  const int signal_number = endSignalFor(console_event);
  if (signal_number == 0) return false;
  int none = 0;
  g_caught.compare_exchange_strong(none, signal_number);
  if (HANDLE wake = g_wake.load()) SetEvent(wake);
  // A read of standard input that blocks the program returns now.
  if (g_program_thread != nullptr) CancelSynchronousIo(g_program_thread);
  return true;
}

EndSignals::EndSignals() {
  g_caught = 0;
  g_finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_program_thread,
                  0, FALSE, DUPLICATE_SAME_ACCESS);
  g_wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

EndSignals::~EndSignals() {
  SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  SetEvent(g_finished);
  if (HANDLE wake = g_wake.exchange(nullptr)) CloseHandle(wake);
  if (g_program_thread != nullptr) CloseHandle(g_program_thread);
  g_program_thread = nullptr;
  // g_finished stays: a handler may still be waiting on it.
}

int EndSignals::caught() {
  return g_caught;
}

void* EndSignals::wakeEvent() {
  return g_wake.load();
}

EndSignalWatch::EndSignalWatch(std::function<void()> on_signal) {
  HANDLE wake = g_wake.load();
  if (wake == nullptr) return;
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (stop == nullptr) return;
  stop_[0] = stop;
  thread_ = std::thread([wake, stop, on_signal = std::move(on_signal)] {
    const HANDLE handles[2] = {wake, stop};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) on_signal();
  });
}

EndSignalWatch::~EndSignalWatch() {
  if (thread_.joinable()) {
    SetEvent(static_cast<HANDLE>(stop_[0]));
    thread_.join();
  }
  if (stop_[0] != nullptr) CloseHandle(static_cast<HANDLE>(stop_[0]));
}

}  // namespace graf::host

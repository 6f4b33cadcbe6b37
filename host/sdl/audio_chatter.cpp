#include "host/sdl/audio_chatter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace graf::host {

MutedStandardError::MutedStandardError() {
  std::fflush(stderr);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  saved_fd_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_fd_ >= 0 && ::dup2(null_fd, STDERR_FILENO) < 0) {
    ::close(saved_fd_);
    saved_fd_ = -1;
  }
  ::close(null_fd);
}

MutedStandardError::~MutedStandardError() {
  if (saved_fd_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_fd_, STDERR_FILENO);
  ::close(saved_fd_);
}

namespace {

// ALSA's error handler type, declared here so that no ALSA header is needed.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void muteAlsaErrors() {
  // Only a library SDL already loaded: graf itself never loads ALSA.
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&ignoreAlsaError);
  }
  ::dlclose(alsa);
}

}  // namespace graf::host

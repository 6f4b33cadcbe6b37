#pragma once

// SDL's audio back ends load libraries that write to standard error on their own: ALSA's
// "ALSA lib ..." lines on a machine without a sound card, the sound servers' notes about
// the runtime directory. graf says in one line that it runs silently instead.

namespace graf::host {

// Sends file descriptor 2 to /dev/null while it lives; make one only while no other
// thread of the program writes there (the audio device's opening and closing).
class MutedStandardError {
 public:
  MutedStandardError();
  ~MutedStandardError();
  MutedStandardError(const MutedStandardError&) = delete;
  MutedStandardError& operator=(const MutedStandardError&) = delete;

 private:
  int saved_fd_ = -1;
};

// If SDL has loaded ALSA, gives it an error handler that prints nothing, so that an
// underrun after the device rested is recovered without a line on the terminal.
void muteAlsaErrors();

}  // namespace graf::host

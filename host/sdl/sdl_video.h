#pragma once

// SDL's video subsystem, held while a window may be shown: up only where a display is
// reachable that shows windows to someone.

#include <string>

namespace graf::host {

class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Why no window can be shown here ("no display available: ..."); empty when one can.
  const std::string& unavailable() const { return unavailable_; }

 private:
  bool initialized_ = false;
  std::string unavailable_;
};

}  // namespace graf::host

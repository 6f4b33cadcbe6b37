#include "host/session/recording_host.h"

namespace graf::host {

std::optional<Keystroke> RecordingKeys::takeKey() {
  const std::optional<Keystroke> key = inner_.takeKey();
  shown_ = false;
  if (key) {
    log_.key(*key);
  } else {
    log_.emptyLook();
  }
  return key;
}

bool RecordingKeys::keyWaiting() {
  const bool waiting = inner_.keyWaiting();
  // A key seen waiting is logged when it is taken; until then the look is no event.
  if (waiting) {
    shown_ = true;
  } else {
    log_.emptyLook();
  }
  return waiting;
}

void RecordingKeys::discardKeys() {
  // The program saw this key waiting, so a replay must show it there too before it goes.
  if (shown_) {
    if (const std::optional<Keystroke> key = inner_.takeKey()) log_.key(*key);
    shown_ = false;
  }
  inner_.discardKeys();
}

KeyFlags RecordingKeys::takeFlags() {
  const KeyFlags flags = inner_.takeFlags();
  log_.flags(flags);
  return flags;
}

int RecordingStreams::readInputByte() {
  const int byte = inner_.readInputByte();
  if (byte == kInputNotYet) {
    log_.emptyLook();
  } else if (byte == kInputEnd) {
    log_.inputEnd();
  } else {
    log_.key({static_cast<std::uint8_t>(byte), 0});
  }
  return byte;
}

}  // namespace graf::host

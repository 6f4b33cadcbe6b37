#pragma once

// The screen and keyboard of the page: the frame goes to the page's canvas as RGBA rows,
// keys come from the shared inbox as KeyboardEvent names and go through the PC keyboard
// table; text that came without key events is typed as it stands. Waits block on the shared wake
// counter, which the page bumps for every message and the audio side when it wants samples.

#include <string>
#include <utility>
#include <vector>

#include "host/frame/presentation.h"
#include "host/host.h"
#include "host/keyboard/queued_keys.h"
#include "host/web/web_files.h"
#include "host/web/web_inbox.h"
#include "host/web/web_tone.h"

namespace graf::host {

class WebScreen final : public Display, public QueuedKeys {
 public:
  WebScreen(Clock& clock, WebTone& tone, WebFiles& files);

  // Display
  bool open(const Frame& frame, const Palette& palette) override;
  void markChanged(int top_px, int end_px) override { pacing_.changed(top_px, end_px); }
  void close() override;
  void setTextSource(TextRows rows) override { text_rows_ = std::move(rows); }
  // Shows what changed now, before the program blocks.
  void present();

  // Keys
  void pump() override;

 private:
  void waitUntil(std::optional<Nanos> deadline, WaitEnds what) override;
  void readInbox();
  void handleKey(const InboxKey& key);
  void handleText(const InboxText& text);
  // The screen's rows as text to the page, when they changed since it last heard.
  void postScreenText();

  Clock& clock_;
  WebTone& tone_;
  WebFiles& files_;
  const Frame* frame_ = nullptr;
  const Palette* palette_ = nullptr;
  std::array<std::uint32_t, 16> colours_{};
  std::vector<std::uint32_t> rows_;
  PresentPacing pacing_;
  InboxReader inbox_;
  std::size_t inbox_bytes_read_ = 0;
  TextRows text_rows_;
  std::string posted_text_;
  std::pair<int, int> posted_cursor_{0, 0};
};

}  // namespace graf::host

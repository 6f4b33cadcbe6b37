#include "host/web/web_screen.h"

#include <variant>

#include "host/keyboard/typed_keys.h"
#include "host/text/clipboard_text.h"
#include "host/text/reader_text.h"
#include "host/web/web_bridge.h"
#include "host/web/web_keymap.h"

namespace graf::host {

WebScreen::WebScreen(Clock& clock, WebTone& tone, WebFiles& files)
    : clock_(clock), tone_(tone), files_(files) {}

bool WebScreen::open(const Frame& frame, const Palette& palette) {
  frame_ = &frame;
  palette_ = &palette;
  rows_.resize(static_cast<std::size_t>(kFrameWidthPx) * kFrameHeightPx);
  pacing_.changedAll();
  graf_web_post_note("open", 0);
  return true;
}

// The page keeps showing the last picture: the program's end leaves it on the canvas.
void WebScreen::close() {
  if (frame_ != nullptr) present();
  frame_ = nullptr;
}

void WebScreen::present() {
  if (frame_ == nullptr || !pacing_.pending()) return;
  // The palette may change between presents; packing it is cheaper than one row.
  colours_ = packPalette(*palette_, PixelLayout::kRgbaBytes);
  const ChangedRows changed = pacing_.take(clock_.now());
  const int top = changed.top();
  const int end = changed.end();
  expandRows(*frame_, colours_, top, end, rows_.data(), kFrameWidthPx * 4);
  graf_web_post_rows(top, end, rows_.data());
}

// The sound is rendered in the waits only: a loop that waits for ticks (a foreground tune)
// must see the player after every single tick, and its statement checks pump.
void WebScreen::pump() {
  readInbox();
  if (pacing_.due(clock_.now())) present();
}

void WebScreen::readInbox() {
  char bytes[4096];
  for (std::size_t n; (n = graf_web_read_inbox(bytes, sizeof bytes)) > 0;) {
    inbox_.add({bytes, n});
    inbox_bytes_read_ += n;
  }
  while (auto message = inbox_.next()) {
    if (const auto* key = std::get_if<InboxKey>(&*message)) {
      handleKey(*key);
    } else if (const auto* file = std::get_if<InboxFile>(&*message)) {
      files_.import(file->name, file->bytes);
    } else if (const auto* text = std::get_if<InboxText>(&*message)) {
      handleText(*text);
    } else if (const auto* deleted = std::get_if<InboxDelete>(&*message)) {
      files_.remove(deleted->name);
    }
  }
}

void WebScreen::handleKey(const InboxKey& key) {
  const KeyPress press = webKeyPress(key.code, key.key, key.mods, key.repeat);
  if (press.toggle_fullscreen) graf_web_post_note("fullscreen", 0);
  if (press.snapshot) graf_web_post_note("snapshot", 0);
  queuePress(press);
}

// A paste follows the window's clipboard rule (its first line, at most a line's worth);
// other text is typed character by character, as the keys that would make it.
void WebScreen::handleText(const InboxText& text) {
  if (!text.paste) {
    for (const Keystroke key : typedKeys(text.utf8)) queueKey(key);
    return;
  }
  for (const char code : pastedKeys(text.utf8)) queueKey({static_cast<std::uint8_t>(code), 0});
}

void WebScreen::postScreenText() {
  if (!text_rows_ || frame_ == nullptr) return;
  const ReaderText reader = readerText(text_rows_);
  std::string text = joinedLines(reader);
  // A cursor moved along the same text matters too: a composition is shown at it.
  const std::pair cursor{reader.cursor_row, reader.cursor_column};
  if (text == posted_text_ && cursor == posted_cursor_) return;
  posted_text_ = std::move(text);
  posted_cursor_ = cursor;
  graf_web_post_screen_text(posted_text_.data(), posted_text_.size(), reader.cursor_row,
                            reader.cursor_column);
}

void WebScreen::waitUntil(std::optional<Nanos> deadline, WaitEnds what) {
  bool told_idle = false;
  for (;;) {
    const int seen = graf_web_wake_count();
    readInbox();
    tone_.service();
    if (waitIsOver(what)) return;
    double timeout_ms = -1;
    if (deadline) {
      const Nanos left = *deadline - clock_.now();
      if (left <= Nanos::zero()) return;
      timeout_ms = static_cast<double>(left.count()) / 1e6;
    }
    present();
    // The page (and a test driving it) learns that every key sent so far has been taken
    // and the picture is complete.
    if (!told_idle && what == WaitEnds::kKeyOrFlag) {
      postScreenText();
      graf_web_post_note("idle", static_cast<int>(inbox_bytes_read_));
      told_idle = true;
    }
    tone_.block(seen, timeout_ms);
  }
}

}  // namespace graf::host

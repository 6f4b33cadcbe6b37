/*
 * Builds an animated GIF in memory through giflib, with the pixels compressed by GifLzw instead of
 * giflib. The constructor opens the stream and writes the screen size and palette, addFrame
 * appends images, and finish closes the stream and moves the bytes out. They share one Encoder,
 * whose recorded error makes addFrame do nothing and finish return the reason.
 */
#include "host/frame/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>

#include "host/frame/gif_lzw.h"

namespace graf::host {

bool gifSupported() {
  return true;
}

struct GifWriter::Encoder {
  std::vector<std::uint8_t> bytes;
  GifFileType* gif = nullptr;
  int error = 0;
  GifLzw lzw;

  bool ok() const { return gif != nullptr && error == 0; }
  // Keeps the first error, so that failures following from it don't hide the cause; needs an open
  // `gif`.
  void check(int result) {
    if (result == GIF_ERROR && error == 0)
      error = gif->Error != 0 ? gif->Error : E_GIF_ERR_WRITE_FAILED;
  }
};

namespace {

// giflib takes a returned count other than `length` as a failed write.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  bytes.insert(bytes.end(), data, data + length);
  return length;
}

// GIF's delay field holds at most 655.35 s.
constexpr std::uint64_t kLongestDelayCs = 65535;

}  // namespace

GifWriter::GifWriter(const Palette& palette) : encoder_(std::make_unique<Encoder>()) {
  Encoder& e = *encoder_;
  e.gif = EGifOpen(&e.bytes, appendBytes, &e.error);
  if (e.gif == nullptr) return;
  // Delays live in graphics control extensions, which need GIF89a.
  EGifSetGifVersion(e.gif, true);
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  if (map == nullptr) {
    e.error = E_GIF_ERR_NOT_ENOUGH_MEM;
    return;
  }
  e.check(EGifPutScreenDesc(e.gif, kFrameWidthPx, kFrameHeightPx, 4, 0, map));
  // giflib keeps its own copy of the map in the screen descriptor.
  GifFreeMapObject(map);
}

GifWriter::~GifWriter() {
  if (encoder_->gif != nullptr) EGifCloseFile(encoder_->gif, nullptr);
}

void GifWriter::addFrame(const Frame& frame, PixelRect rect, std::uint64_t delay_cs) {
  Encoder& e = *encoder_;
  if (!e.ok()) return;
  // With nothing changed, one pixel still carries the delay.
  if (rect.empty()) rect = {0, 0, 1, 1};
  // A pause longer than one delay can hold goes on in frames that change nothing.
  for (bool first = true; first || delay_cs > 0; first = false) {
    // 100000 cs becomes frames of 65535 and 34465; a delay of 0 still writes one frame.
    const std::uint64_t delay = std::min(delay_cs, kLongestDelayCs);
    delay_cs -= delay;
    GraphicsControlBlock control{};
    // Each image stays on the screen, as later rectangles are drawn over it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(delay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    e.check(EGifPutExtension(e.gif, GRAPHICS_EXT_FUNC_CODE, 4, extension));
    const PixelRect r = first ? rect : PixelRect{rect.left_px, rect.top_px, 1, 1};
    e.check(EGifPutImageDesc(e.gif, r.left_px, r.top_px, r.width_px, r.height_px, false, nullptr));
    // The pixels compressed here (giflib's own compressor is the run's slowest part),
    // written by giflib as its code blocks.
    const std::vector<std::uint8_t> blocks = e.lzw.blocks(frame, r);
    // Steps over the length byte and its data: a full block of 255 advances by 256.
    for (std::size_t at = 0; at < blocks.size() && e.ok(); at += blocks[at] + 1u) {
      e.check(at == 0 ? EGifPutCode(e.gif, kGifCodeSize, &blocks[at])
                      : EGifPutCodeNext(e.gif, &blocks[at]));
    }
    // The null block writes the terminator that ends the image data.
    if (e.ok()) e.check(EGifPutCodeNext(e.gif, nullptr));
  }
}

std::vector<std::uint8_t> GifWriter::finish(std::string& why) {
  Encoder& e = *encoder_;
  if (e.gif != nullptr) {
    if (EGifCloseFile(e.gif, &e.error) == GIF_ERROR && e.error == 0)
      e.error = E_GIF_ERR_CLOSE_FAILED;
    // Closing freed it; the destructor must not close it again.
    e.gif = nullptr;
  } else if (e.error == 0) {
    e.error = E_GIF_ERR_NOT_ENOUGH_MEM;
  }
  if (e.error != 0) {
    why = GifErrorString(e.error) != nullptr ? GifErrorString(e.error) : "GIF encoding failed";
    return {};
  }
  return std::move(e.bytes);
}

}  // namespace graf::host

/*
 * Encodes the frame as PNG bytes and stores them through a FileReplacement, giving nullopt on
 * success and a reason otherwise.
 */
#include "host/frame/png_file.h"

#include "host/frame/png_writer.h"
#include "host/system/file_replacement.h"

namespace graf::host {

std::optional<std::string> writePng(const std::filesystem::path& path, const Frame& frame,
                                    const Palette& palette) {
  const std::vector<std::uint8_t> bytes = encodePng(frame, palette);
  if (bytes.empty()) return std::string(kNoPngSupport);
  FileReplacement file(path, FileReplacement::Temporary::kUnnamed);
  // The target is replaced only once every byte was written.
  if (file.write(bytes) && file.replaceTarget()) return std::nullopt;
  return file.failure();
}

}  // namespace graf::host

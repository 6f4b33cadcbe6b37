/*
 * Encodes the whole picture in memory, then hands the bytes to a file replacement.
 */
#include "host/frame/png_file.h"

#include "host/frame/png_writer.h"
#ifdef _WIN32
#include "host/windows/file_replacement.h"
#else
#include "host/posix/file_replacement.h"
#endif

namespace graf::host {

std::optional<std::string> writePng(const std::filesystem::path& path, const Frame& frame,
                                    const Palette& palette) {
  const std::vector<std::uint8_t> bytes = encodePng(frame, palette);
  // Returning before the replacement is created leaves the target alone when the encoder yields
  // nothing.
  if (bytes.empty()) return std::string(kNoPngSupport);
  FileReplacement file(path, FileReplacement::Temporary::kUnnamed);
  // A failed write stops here and never reaches replaceTarget.
  if (file.write(bytes) && file.replaceTarget()) return std::nullopt;
  return file.failure();
}

}  // namespace graf::host

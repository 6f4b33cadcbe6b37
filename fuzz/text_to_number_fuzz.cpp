#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/errors/errors.h"
#include "console/numbers/number_reading.h"
#include "console/numbers/number_text.h"

namespace {

using graf::console::NumberRead;
using graf::console::NumberToText;
using graf::console::RuntimeError;

// Reads from `start`; a result must be a finite single that ends inside the text. Its
// text, read and written once more, must then stay the same: the first trip may still move
// from a power of ten to the single just below it, whose text has more digits. The only
// errors are 6 and 13.
void readAt(std::string_view text, std::size_t start) {
  NumberRead read;
  try {
    read = graf::console::TextToNumber(text, start);
  } catch (const RuntimeError& e) {
    if (e.number != graf::console::kOverflow && e.number != graf::console::kTypeMismatch) {
      std::abort();
    }
    return;
  }
  if (!std::isfinite(read.value)) std::abort();
  if (read.end > text.size() || read.end < std::min(start, text.size())) std::abort();
  const float settled = graf::console::TextToNumber(NumberToText(read.value)).value;
  const std::string written = NumberToText(settled);
  const NumberRead again = graf::console::TextToNumber(written);
  if (again.end != written.size() || NumberToText(again.value) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readAt(text, 0);
  // The first byte also picks a start inside the text, as a field reader would.
  if (size > 0) readAt(text, data[0] % (size + 1));
  return 0;
}

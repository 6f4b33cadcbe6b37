// Arbitrary file bytes read field by field. The first byte chooses the targets (its low
// seven bits, cycled: 1 a number, 0 a text) and, with its top bit, a device instead of a
// disk file; the rest is the file. Only the reading errors may come out.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/errors/errors.h"
#include "console/files/field_reader.h"
#include "console/files/file_table.h"
#include "fuzz/one_file.h"

namespace {

using namespace graf;

bool readingError(int number) {
  return number == console::kInputPastEnd || number == console::kOverflow ||
         number == console::kTypeMismatch || number == console::kOutOfStringSpace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  fuzz::OneFile disk(std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                     (selector & 0x80) != 0);
  console::FileTable files(disk, console::FileDevices{});
  files.OpenFile("f", 2, console::FileMode::kInput);
  try {
    // Every field consumes at least one byte, so this ends at the end of the file.
    for (unsigned field = 0;; ++field) {
      if ((selector >> (field % 7)) & 1) {
        float value = 0;
        console::ReadField(files, 2, value);
      } else {
        std::string text;
        console::ReadField(files, 2, text);
        if (text.size() > 32767) std::abort();
      }
    }
  } catch (const console::RuntimeError& e) {
    if (!readingError(e.number)) std::abort();
  }
  return 0;
}

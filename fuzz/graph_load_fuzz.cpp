// Arbitrary file bytes loaded as a graph by the whole program: menu choice 2, the file's
// name, then the load and the chart. No crash, and the only errors are those of reading
// fields, of the column arrays and of the chart.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "console/console.h"
#include "console/errors/errors.h"
#include "fuzz/one_file.h"
#include "host/headless/headless_host.h"

namespace {

using namespace graf;

bool expectedError(int number) {
  switch (number) {
    case console::kIllegalFunctionCall:  // the chart: 53 columns or more, a value too wide
    case console::kOverflow:             // a number or a count beyond its range
    case console::kOutOfMemory:          // the arrays
    case console::kSubscriptOutOfRange:  // a negative or too large count
    case console::kDivisionByZero:       // no value above 0
    case console::kTypeMismatch:         // a type suffix that does not fit
    case console::kOutOfStringSpace:     // a field longer than a text
    case console::kInputPastEnd:         // fewer fields than the count announces
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::OneFile disk(std::string(reinterpret_cast<const char*>(data), size), false);
  host::HeadlessHost headless({.files = &disk, .capture_streams = true});
  headless.captured()->setOutputIsConsole(false);
  auto& keys = headless.keys();
  console::Console console(headless.host());
  app::Program program(console);

  int error = 0;
  keys.onIdle([](auto& k) { k.type("x2\rf\r"); });
  // The next wait is the chart's or the error handler's.
  keys.onIdle([&](auto& k) {
    error = console.errors().ErrorNumber();
    k.closeWindow();
  });
  if (program.run() != 0) std::abort();
  if (error != 0 && !expectedError(error)) std::abort();
  return 0;
}

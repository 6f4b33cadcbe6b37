#pragma once

#include "console/errors/errors.h"

namespace graf::testing {

// The number of the run-time error `operation` raised, 0 when it completed.
template <typename Operation>
int errorOf(Operation&& operation) {
  try {
    operation();
  } catch (const console::RuntimeError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace graf::testing

#pragma once

#include "console/numbers/arith.h"

namespace graf::app {

// The one loop form of the program: the index starts at 1 and is compared with the limit,
// taken once, before each pass; 1 is added after each pass. A limit below 1 runs no pass.
template <typename Body>
void countedLoop(float& index, float limit, Body&& body) {
  for (index = 1; index <= limit; index = console::store(console::Ext{index} + 1)) body();
}

}  // namespace graf::app

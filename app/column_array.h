#pragma once

// A column array: indices 0 to n, created while the program runs.

#include <new>
#include <vector>

#include "console/errors/errors.h"
#include "console/numbers/arith.h"

namespace graf::app {

template <typename T>
class ColumnArray {
 public:
  // n is the upper index. Both arrays take 4 bytes an element, and an array may not
  // exceed 65,536 bytes.
  explicit ColumnArray(int n) {
    if (n < 0 || n > 16383) console::raiseError(console::kSubscriptOutOfRange);
    try {
      elements_.resize(static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
      console::raiseError(console::kOutOfMemory);
    }
  }

  // The element at the nearest integer to `index`.
  T& operator()(float index) {
    const int i = console::toInt16(index);
    if (i < 0 || static_cast<std::size_t>(i) >= elements_.size()) {
      console::raiseError(console::kSubscriptOutOfRange);
    }
    return elements_[static_cast<std::size_t>(i)];
  }

  int upperIndex() const { return static_cast<int>(elements_.size()) - 1; }

 private:
  std::vector<T> elements_;
};

}  // namespace graf::app

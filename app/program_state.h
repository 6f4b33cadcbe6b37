#pragma once

// The application's variables: alive for the whole run, reset at every menu top.

#include <optional>
#include <string>

#include "app/column_array.h"

namespace graf::app {

struct ProgramState {
  float BannerIndent = 0;
  std::string KeySink;
  float LoopIndex = 0;
  std::string MenuChoice;
  float MaxValue = 0;
  float ColumnCount = 0;
  std::optional<ColumnArray<std::string>> ColumnText;
  std::optional<ColumnArray<float>> ColumnValue;
  float SlotCount = 0;
  float BarScale = 0;
  float DigitCount = 0;
  float DigitRest = 0;
  std::string SaveAnswer;
  std::string LoadName;
};

// Creates a column array with indices 0 to n; one that exists already is error 10.
template <typename T>
void createColumnArray(std::optional<ColumnArray<T>>& array, int n) {
  if (array) console::raiseError(console::kDuplicateDefinition);
  array.emplace(n);
}

}  // namespace graf::app

/*
 * Gathers all 30 text rows from the top, so element 0 is row 1.
 */
#include "support/program_run.h"

namespace graf::testing {

std::vector<std::string> screenRows(const console::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 30; ++row) rows.push_back(rowTrimmed(screen, row));
  return rows;
}

}  // namespace graf::testing

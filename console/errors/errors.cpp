/*
 * Turns a run-time error number into the words a report shows, by searching a constant table that
 * nothing changes at run time. The table's declared size must match its rows: too small does not
 * compile, while too large adds rows of number 0 with empty text, which a lookup of 0 would then
 * return.
 */
#include "console/errors/errors.h"

#include <array>
#include <utility>

namespace graf::console {

namespace {

// The numbers that no operation of this program raises still have their own words, so
// that a report never shows a number without a message.
constexpr std::array<std::pair<int, std::string_view>, 43> kMessages{{
    {2, "Syntax error"},
    {3, "Return without call"},
    {4, "Out of data"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {19, "No resume"},
    {20, "Resume without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {39, "Case else expected"},
    {40, "Variable required"},
    {50, "Field overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "Field statement active"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller frees
// nothing.
std::string_view errorMessage(int number) {
  // The first match wins, so a second row with the same number would never be reached; row order
  // is otherwise free.
  for (const auto& [n, message] : kMessages) {
    if (n == number) return message;
  }
  // Gaps in the table end here, as do numbers outside it: 8, between 7 and 9, or 256.
  return "Unprintable error";
}

}  // namespace graf::console

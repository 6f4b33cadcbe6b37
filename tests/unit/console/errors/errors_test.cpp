/*
 * Looks up messages by error number; a number without a message of its own gets the common text
 * instead of failing.
 */
#include "console/errors/errors.h"

#include <gtest/gtest.h>

namespace graf::console {
namespace {

TEST(ErrorMessages, KnownNumbersHaveTheirMessagesAndOthersAreUnprintable) {
  // The unprintable cases include 0 and both ends of the trappable range, 1 and 255.
  const struct {
    int number;
    std::string_view message;
  } cases[] = {
      {5, "Illegal function call"},   {6, "Overflow"},
      {11, "Division by zero"},       {53, "File not found"},
      {62, "Input past end of file"}, {75, "Path/File access error"},
      {1, "Unprintable error"},       {255, "Unprintable error"},
      {0, "Unprintable error"},       {100, "Unprintable error"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorMessage(c.number), c.message) << c.number;
}

}  // namespace
}  // namespace graf::console

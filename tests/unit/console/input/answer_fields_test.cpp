/*
 * Checks how one typed line is divided among the fields that a program asked for. splitLine takes
 * the line and a list of field kinds and returns either the values, in the order of the fields, or
 * a LineRefusal with a message that may be empty. The first two tests drive it with a single
 * field, text or number, and the last one with three fields separated by commas.
 */
#include "console/input/answer_fields.h"

#include <gtest/gtest.h>

namespace graf::console {
namespace {

struct TextCase {
  std::string_view line;
  std::optional<std::string_view> value;  // nullopt: the line is refused
};

// Blanks, tabs and line ends are skipped before the text, but at its end only spaces go: "abc\t"
// keeps its tab. Quotes count only at the start of a field, where they protect blanks and commas
// and may be left unclosed. With a single field, a comma outside quotes leaves text that no field
// takes, so the line is refused.
TEST(LineSplitting, TextFieldIsTrimmedUnquotedAndRefusedOnStrayText) {
  const FieldKind text[] = {FieldKind::kText};
  const TextCase cases[] = {
      {"", ""},
      {"   ", ""},
      {"\t \n", ""},
      {"  abc  ", "abc"},
      {"Abc", "Abc"},
      {"\"  abc  \"", "  abc  "},
      {"\"Praha, Brno\"", "Praha, Brno"},
      {"Praha, Brno", std::nullopt},
      {"a,", std::nullopt},
      {"\"ab\"c", std::nullopt},
      {"\"ab\"  ", "ab"},
      {"\"ab", "ab"},
      {"\"\"", ""},
      {"ab\"c", "ab\"c"},
      {"abc\t", "abc\t"},
  };
  for (const auto& c : cases) {
    const SplitResult result = splitLine(c.line, text);
    if (!c.value) {
      // Has to be an ASSERT, because std::get on the wrong alternative throws.
      ASSERT_TRUE(std::holds_alternative<LineRefusal>(result)) << c.line;
      EXPECT_EQ(std::get<LineRefusal>(result).message, "") << c.line;
      continue;
    }
    const auto* values = std::get_if<std::vector<FieldValue>>(&result);
    ASSERT_NE(values, nullptr) << c.line;
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ(std::get<std::string>(values->front()), *c.value) << c.line;
  }
}

struct NumberCase {
  std::string_view line;
  std::optional<float> value;     // nullopt: the line is refused ...
  // Empty for plain stray text. A number too large for a single, such as 1e50, and one with a
  // wrong type mark each carry a text of their own.
  std::string_view message = "";  // ... with this message
};

// A blank line counts as 0, not as a refusal. "1,5" is refused because the comma ends the number
// and the 5 has no field left.
TEST(LineSplitting, NumberFieldTakesOnlyANumberFollowedByBlanks) {
  const FieldKind number[] = {FieldKind::kNumber};
  const NumberCase cases[] = {
      {"", 0.0f},
      {"   ", 0.0f},
      {"12", 12.0f},
      {" 1.5  ", 1.5f},
      {"12abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"abc", std::nullopt},
      {"1,5", std::nullopt},
      {"1e50", std::nullopt, "Overflow"},
      {"1.5%", std::nullopt, "Type mismatch"},
  };
  for (const auto& c : cases) {
    const SplitResult result = splitLine(c.line, number);
    if (!c.value) {
      ASSERT_TRUE(std::holds_alternative<LineRefusal>(result)) << c.line;
      EXPECT_EQ(std::get<LineRefusal>(result).message, c.message) << c.line;
      continue;
    }
    const auto* values = std::get_if<std::vector<FieldValue>>(&result);
    ASSERT_NE(values, nullptr) << c.line;
    EXPECT_EQ(std::get<float>(values->front()), *c.value) << c.line;
  }
}

// The comma inside the quotes belongs to the third text, so the line has two separators and not
// three. Blanks around "Praha" and 12 are dropped.
TEST(LineSplitting, SeveralTargetsAreServedInOrderAcrossCommas) {
  const FieldKind fields[] = {FieldKind::kText, FieldKind::kNumber, FieldKind::kText};
  const SplitResult ok = splitLine(" Praha , 12 ,\"a,b\"", fields);
  const auto* values = std::get_if<std::vector<FieldValue>>(&ok);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(std::get<std::string>((*values)[0]), "Praha");
  EXPECT_EQ(std::get<float>((*values)[1]), 12.0f);
  EXPECT_EQ(std::get<std::string>((*values)[2]), "a,b");

  // A missing separator, or a line that ends before the last field, refuses the line.
  for (const std::string_view line : {"Praha 12", "Praha,12", "Praha,12 x,c"}) {
    // "Praha,12" runs out before the third field, and in "Praha,12 x,c" the x stands where only
    // blanks or a comma may follow the number.
    EXPECT_TRUE(std::holds_alternative<LineRefusal>(splitLine(line, fields))) << line;
  }
}

}  // namespace
}  // namespace graf::console

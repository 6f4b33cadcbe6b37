/*
 * Puts bytes into a fake disk, opens them for input and reads them back field by field with
 * ReadField, which follows different rules for text and number targets. Most tests are tables run
 * through expectFields, which also checks whether the read after the last field raises the
 * end-of-file error. The remaining tests cover targets left alone on errors, the length limit of a
 * text, the check before host reads, and devices.
 */
#include "console/files/field_reader.h"

#include <gtest/gtest.h>

#include <variant>

#include "support/file_fixture.h"

namespace graf::console {
namespace {

using testing::errorOf;
using testing::FileFixture;

// A field as read: a text for a text target, a number for a number target.
using Field = std::variant<std::string, float>;

// One file and the reads made on it. The type of each expected field chooses the target, so "1"
// and 1.0f test different rules on the same bytes.
struct FileReading {
  std::string_view what;
  std::string contents;
  std::vector<Field> fields;
  bool then_end;  // the next field raises 62
};

void expectFields(const FileReading& c) {
  FileFixture f;
  // The fake disk is keyed by the full upper-case name that the table makes of "in.grf".
  f.disk.files["C:\\IN.GRF"] = c.contents;
  f.files.OpenFile("in.grf", 2, FileMode::kInput);
  for (std::size_t i = 0; i < c.fields.size(); ++i) {
    if (const auto* text = std::get_if<std::string>(&c.fields[i])) {
      std::string got;
      ReadField(f.files, 2, got);
      EXPECT_EQ(got, *text) << c.what << ", field " << i;
    } else {
      // Starts at -1 so that a field read as 0 can be told from a target that was not touched.
      float got = -1;
      ReadField(f.files, 2, got);
      EXPECT_EQ(got, std::get<float>(c.fields[i])) << c.what << ", field " << i;
    }
  }
  std::string rest;
  // When then_end is false this asks only that error 62 does not come; what the read gave is shown
  // in the message but not compared.
  const int error = errorOf([&] { ReadField(f.files, 2, rest); });
  EXPECT_EQ(error == kInputPastEnd, c.then_end) << c.what << ": next field gave " << rest;
}

// The text a,b is cut at its comma: "a" fills the text, b is then read as a number and gives 0,
// and the saved 0 comes one read late.
TEST(FieldReader, TheThirtyEightByteExampleReadsBackWithTheCommaShiftingTheLastFields) {
  expectFields({"example",
                " 3 \r\nabc\r\n 12.5 \r\nx y\r\n-3 \r\na,b\r\n 0 \r\n",
                {3.0f, "abc", 12.5f, "x y", -3.0f, "a", 0.0f, 0.0f},
                true});
}

TEST(FieldReader, TextFieldsFollowTheLineAndQuoteRules) {
  // A line of blanks is an empty field, but blanks that run into the end of the file are no field
  // at all. The string with a zero byte is given its length, since a plain literal would stop at
  // the zero. Literals are split after \x1a because the letter that follows would count as a hex
  // digit.
  const FileReading cases[] = {
      {"empty line", "\r\n", {""}, true},
      {"blanks only", "   \r\n", {""}, true},
      {"blanks around lost", "  ab  \r\nx\r\n", {"ab", "x"}, true},
      {"tab and line feed at the start skipped", "\t\tab\r\n", {"ab"}, true},
      {"quote inside is ordinary", "ab\"c\r\n", {"ab\"c"}, true},
      {"quoted, comma and blanks kept", "\"a, b \"\r\n", {"a, b"}, true},
      {"quoted over a line end", "\"a\r\nb\"\r\nc\r\n", {"a\r\nb", "c"}, true},
      {"after the closing quote begins the next field",
       "\"a\"  rest\r\nz\r\n",
       {"a", "rest", "z"},
       true},
      {"comma after the closing quote", "\"a\" , b\r\n", {"a", "b"}, true},
      {"unclosed quote runs to the end", "\"abc\r\n", {"abc\r\n"}, true},
      {"quote after a tab still quotes", "\t\"q\"x\r\n", {"q"}, true},
      {"comma ends the field", "a,b\r\n", {"a", "b"}, true},
      {"byte 26 ends the file",
       "ab\x1a"
       "cd\r\n",
       {"ab"},
       true},
      {"byte 26 right after a line",
       "ab\r\n\x1a"
       "cd\r\n",
       {"ab"},
       true},
      {"byte 0 dropped", std::string("a\0b\r\n", 5), {"ab"}, true},
      {"last line without a line end", "ab\r\ncd", {"ab", "cd"}, true},
      {"line feed alone continues the text", "ab\ncd\r\nx\r\n", {"abcd", "x"}, true},
      {"carriage return after a line feed dropped", "ab\n\rcd\r\nx\r\n", {"abcd", "x"}, true},
      {"carriage return alone", "ab\rcd\r", {"ab", "cd"}, true},
      {"empty file", "", {}, true},
      {"blanks then the end", "   ", {}, true},
  };
  for (const auto& c : cases) expectFields(c);
}

TEST(FieldReader, NumberFieldsEndAtABlankACommaOrALineEnd) {
  // In "12abc 7" the number stops at the a, the rest up to the blank is thrown away, and 7 is the
  // next field. A comma after a blank belongs to the same separator, so " 1 , 2" has no empty
  // field between.
  const FileReading cases[] = {
      {"item form", " 5 \r\n-2.5 \r\n", {5.0f, -2.5f}, true},
      {"several on a line", " 1  2,3\r\n", {1.0f, 2.0f, 3.0f}, true},
      {"blank then comma", " 1 , 2\r\n", {1.0f, 2.0f}, true},
      {"no number gives 0", "abc\r\n", {0.0f}, true},
      {"empty line gives 0", "\r\n", {0.0f}, true},
      {"the rest of the field is ignored", "12abc 7\r\n", {12.0f, 7.0f}, true},
      {"last line without a line end", " 4", {4.0f}, true},
      {"quote is part of a number field", "\"5\" 6\r\n", {0.0f, 6.0f}, true},
  };
  for (const auto& c : cases) expectFields(c);
}

TEST(FieldReader, ACommaInASavedTextShiftsEveryLaterField) {
  // Two columns a,b = 1 and c = 2 saved unquoted: every field after the comma comes one
  // line early and the last line stays unread.
  expectFields(
      {"shifted", " 2 \r\na,b\r\n 1 \r\nc\r\n 2 \r\n", {2.0f, "a", 0.0f, "1", 0.0f, 2.0f}, true});
  // The same graph with the text quoted comes back whole.
  expectFields(
      {"quoted", " 2 \r\n\"a,b\"\r\n 1 \r\nc\r\n 2 \r\n", {2.0f, "a,b", 1.0f, "c", 2.0f}, true});
}

// The count 2 asks for two pairs, and the lines after them are left unread without an error.
TEST(FieldReader, AHandWrittenGraphWithExtraLinesReads) {
  expectFields({"hand-written",
                " 2 \r\nA\r\n 1 \r\nB\r\n 2 \r\nextra\r\nlines\r\n",
                {2.0f, "A", 1.0f, "B", 2.0f},
                false});
}

TEST(FieldReader, EndOfFileLeavesTheTargetAndStaysAtTheEnd) {
  FileFixture f;
  f.disk.files["C:\\IN"] = "x\r\n";
  f.files.OpenFile("in", 2, FileMode::kInput);
  std::string text = "kept";
  float value = 9;
  ReadField(f.files, 2, text);
  // Set again because the good read replaced it with "x"; the two failing reads must then leave
  // both targets as they are, and the second shows that the end is lasting.
  text = "kept";
  EXPECT_EQ(errorOf([&] { ReadField(f.files, 2, text); }), kInputPastEnd);
  EXPECT_EQ(errorOf([&] { ReadField(f.files, 2, value); }), kInputPastEnd);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(value, 9.0f);
}

// The 200 items come to 1290 bytes (50 + 540 + 700), which is two full blocks and 266 bytes more.
TEST(FieldReader, FieldsCrossThe512ByteBlocks) {
  std::string contents;
  for (int i = 0; i < 200; ++i) contents += " " + std::to_string(i) + " \r\n";
  FileFixture f;
  f.disk.files["C:\\IN"] = contents;
  f.files.OpenFile("in", 2, FileMode::kInput);
  for (int i = 0; i < 200; ++i) {
    float value = -1;
    ReadField(f.files, 2, value);
    // Stops at the first wrong value, since a lost or doubled byte would spoil the values after it
    // too.
    ASSERT_EQ(value, static_cast<float>(i));
  }
}

// 1e50 is beyond the largest single-precision value, about 3.4e38, and the target keeps its 3.
TEST(FieldReader, NumberReadingErrorsAreRaised) {
  FileFixture f;
  f.disk.files["C:\\IN"] = "1e50\r\n";
  f.files.OpenFile("in", 2, FileMode::kInput);
  float value = 3;
  EXPECT_EQ(errorOf([&] { ReadField(f.files, 2, value); }), kOverflow);
  EXPECT_EQ(value, 3.0f);
}

TEST(FieldReader, AFieldLongerThanATextCanHoldIsRefused) {
  FileFixture f;
  // The first line sits exactly at the limit of 32767 bytes and the second is one byte over it.
  f.disk.files["C:\\IN"] = std::string(32767, 'a') + "\r\n" + std::string(32768, 'b') + "\r\n";
  f.files.OpenFile("in", 2, FileMode::kInput);
  std::string text;
  ReadField(f.files, 2, text);
  EXPECT_EQ(text.size(), 32767u);
  EXPECT_EQ(errorOf([&] { ReadField(f.files, 2, text); }), kOutOfStringSpace);
}

// Only the bytes a field keeps count toward the limit of a text; the ones it drops
// (zeros, and line feeds in a text) do not, however many there are.
TEST(FieldReader, OnlyTheBytesAFieldKeepsCountTowardItsLimit) {
  // More zeros than the 32767 bytes a text can hold, so counting dropped bytes would raise an
  // error in these cases.
  const std::string zeros(40000, '\0');
  // Zeros up to the end of the file give an empty text, unlike blanks, which give no field. In the
  // put-back case the zeros stand where the reader looks past the blank after 1 for a comma.
  const FileReading cases[] = {
      {"a text and zeros", "A" + zeros + "\r\n", {std::string("A")}, true},
      {"a quoted text of zeros", "\"" + zeros + "\"\r\n", {std::string()}, true},
      {"a text of line feeds", "a" + std::string(40000, '\n') + "b\r\n", {std::string("ab")}, true},
      {"a full text and zeros",
       std::string(32767, 'a') + zeros + "\r\n",
       {std::string(32767, 'a')},
       true},
      {"a number of zeros", zeros + "7 \r\n", {7.0f}, true},
      {"zeros to the end", zeros, {std::string()}, true},
      {"zeros up to the end mark",
       "A" + zeros +
           "\x1a"
           "B\r\n",
       {std::string("A")},
       true},
      {"a put-back zero", " 1 " + zeros + "2\r\n", {1.0f, 2.0f}, true},
  };
  for (const auto& c : cases) expectFields(c);
}

TEST(FieldReader, AFieldThatKeepsMoreThanATextHoldsIsRefused) {
  // The limit holds for number fields too: 40000 digits raise the string space error and not an
  // overflow. In the second case 32767 letters and the b make 32768 kept bytes, with the zeros not
  // counted.
  const struct {
    std::string what;
    std::string bytes;
    bool number;
  } cases[] = {
      {"number of digits", std::string(40000, '1'), true},
      {"text with zeros between", std::string(32767, 'a') + std::string(100, '\0') + "b", false},
      {"quoted text", "\"" + std::string(32768, 'q') + "\"", false},
  };
  for (const auto& c : cases) {
    FileFixture f;
    f.disk.files["C:\\IN"] = c.bytes + "\r\n";
    f.files.OpenFile("in", 2, FileMode::kInput);
    float value = 0;
    std::string text;
    EXPECT_EQ(errorOf([&] {
                if (c.number)
                  ReadField(f.files, 2, value);
                else
                  ReadField(f.files, 2, text);
              }),
              kOutOfStringSpace)
        << c.what;
  }
}

// Break, the close button and the end signals are looked at before every read from the
// host, so a long file cannot keep them waiting.
TEST(FieldReader, TheCheckBeforeEveryHostReadCanEndTheReading) {
  struct Stop {};
  // Leading blanks are skipped and zeros dropped, so a single ReadField must fetch block after
  // block before it meets the 1.
  for (const char filler : {' ', '\0'}) {
    testing::FaultFiles disk;
    disk.files["C:\\IN"] = std::string(5000, filler) + "1\r\n";
    int checks = 0;
    FileTable files(disk, FileDevices{.before_read = [&checks] {
                      // Throws a type of its own, so the test sees that the exception passes
                      // through ReadField unchanged and is not turned into a file error.
                      if (++checks == 3) throw Stop{};
                    }});
    files.OpenFile("in", 2, FileMode::kInput);
    float value = 0;
    EXPECT_THROW(ReadField(files, 2, value), Stop) << int(filler);
    EXPECT_EQ(checks, 3) << int(filler);
  }
}

// On a disk file the same byte ends the input, as the table of text fields shows. Here the
// carriage return ends the field.
TEST(FieldReader, ByteTwentySixFromADeviceIsAnOrdinaryByte) {
  FileFixture f;
  f.disk.devices = {"C:\\TTY"};
  f.disk.files["C:\\TTY"] =
      "a\x1a"
      "b\r";
  f.files.OpenFile("tty", 2, FileMode::kInput);
  std::string text;
  ReadField(f.files, 2, text);
  EXPECT_EQ(text,
            "a\x1a"
            "b");
}

}  // namespace
}  // namespace graf::console

// Reading the model's text files: free-format numbers, fixed columns, whole-field numbers.
#include <gtest/gtest.h>

#include "device/failure.h"
#include "model/reader.h"

namespace zire {
namespace {

// The reader works on text in memory. `name` is only what failures quote, and `line` keeps its
// default, so counting starts at the first line.
TextReader Reader(std::string text) {
  TextReader in;
  in.name = "CELL\\T.CEL";
  in.text = std::move(text);
  return in;
}

TEST(ModelReader, NumbersContinueOnFollowingLinesWithEitherLineEnd) {
  // One content with three line ends: CR LF, LF and CR alone. Every expectation below must hold
  // for each, so a CR LF pair has to count as one line end.
  for (std::string text :
       {"1 2.5\r\n\r\n\t-3e1\r\n+4 rest\r\nnext\r\n", "1 2.5\n\n\t-3e1\n+4 rest\nnext",
        "1 2.5\r\r\t-3e1\r+4 rest\rnext\r"}) {  // a CR alone ends a line too
    TextReader in = Reader(text);
    EXPECT_EQ(in.ReadReal(), 1.0);
    EXPECT_EQ(in.ReadReal(), 2.5);
    EXPECT_EQ(in.ReadReal(), -30.0);
    EXPECT_EQ(in.ReadInteger(-10, 10), 4);
    EXPECT_EQ(in.line, 4);
    EXPECT_EQ(in.ReadRestOfLine(), " rest");  // no carriage return in a field
    EXPECT_EQ(in.ReadRestOfLine(), "next");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.ReadReal(), 0.0);  // missing because the text has ended
    // The 0 for a missing number is returned even though it lies outside the range 1..2.
    EXPECT_EQ(in.ReadInteger(1, 2), 0);
  }
}

TEST(ModelReader, FixedColumnsStopAtTheLineEnd) {
  TextReader in = Reader("O1\r\nABCDEF\r\n");
  // The line has only two characters, so the field comes back short and the position stays at the
  // line end until SkipLine moves on.
  EXPECT_EQ(in.ReadChars(4), "O1");
  EXPECT_TRUE(in.AtLineEnd());
  in.SkipLine();
  EXPECT_EQ(in.ReadChars(4), "ABCD");
  EXPECT_EQ(in.ReadRestOfLine(), "EF");
  std::string line;
  EXPECT_FALSE(in.ReadLine(line));
}

TEST(ModelReader, ABadNumberFailsNamingTheFileAndLine) {
  struct Case {
    std::string text;
    std::string message;
    bool integer;
  };
  const Case cases[] = {
      {"1\r\n2\r\nabc", "CELL\\T.CEL line 3: not a number!", false},
      {"1,5", "CELL\\T.CEL line 1: not a number!", false},
      {"1e99", "CELL\\T.CEL line 1: number too large!", false},  // beyond a 32-bit float
      {"\x01\x02\xff", "CELL\\T.CEL line 1: not a number!", false},
      {"8.0", "CELL\\T.CEL line 1: not a whole number!", true},
      {"99999999999999999999", "CELL\\T.CEL line 1: number too large!", true},
      {"300", "CELL\\T.CEL line 1: number out of range!", true},
  };
  for (const Case& c : cases) {
    TextReader in = Reader(c.text);
    std::string message;
    try {
      if (!c.integer) {
        // Three reads, because the first case fails only at its third number; the 1 and 2 before
        // it are valid.
        in.ReadReal();
        in.ReadReal();
        in.ReadReal();
      } else {
        in.ReadInteger(0, 255);
      }
    } catch (const Failure& f) {
      message = f.message;
    }
    EXPECT_EQ(message, c.message) << c.text;
  }
}

TEST(ModelReader, WholeFieldsAreOneNumberWithBlanksAround) {
  struct Case {
    const char* text;
    double real;
    long integer;
  };
  // The integer column is 0 wherever the field is not purely a whole number: 12.011 is not cut to
  // 12, and 1e2 gives 100 only as a real. Twenty nines overflow the integer and also give 0.
  const Case cases[] = {
      {"14", 14, 14},
      {"  14  ", 14, 14},
      {"-14", -14, -14},
      {"+7", 7, 7},
      {"", 0, 0},
      {"   ", 0, 0},
      {"14 x", 0, 0},
      {"1 4", 0, 0},
      {"12.011", 12.011, 0},
      {".5", 0.5, 0},
      {"5.", 5, 0},
      {"1e2", 100, 0},
      {"-", 0, 0},
      {".", 0, 0},
      {"e5", 0, 0},
      {"inf", 0, 0},
      {"007", 7, 7},
      {"999999999", 999999999, 999999999},
      {"1234567890", 1234567890, 1234567890},
      {"99999999999999999999", 1e20, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FieldReal(c.text), c.real) << '"' << c.text << '"';
    EXPECT_EQ(FieldInteger(c.text), c.integer) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace zire

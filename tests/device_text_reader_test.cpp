// Reading a text from the front: the two ways a text's lines end.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "device/text_reader.h"

namespace zire {
namespace {

TextCursor Cursor(std::string text, TextRules rules) {
  TextCursor in;
  in.text = std::move(text);
  in.rules = rules;
  return in;
}

TEST(TextCursorTest, ACarriageReturnAloneEndsALineOnlyWhereTheRulesSaySo) {
  TextCursor any = Cursor("1\r2\r\n3\n4", kCrOrLfLines);
  TextCursor lf = Cursor("1\r2\r\n3\n4", kLfLines);
  for (const char* token : {"1", "2", "3", "4"}) {
    EXPECT_EQ(any.NextToken(), token);
    EXPECT_EQ(lf.NextToken(), token);
  }
  EXPECT_EQ(any.line, 4);
  EXPECT_EQ(lf.line, 3);
  TextCursor skip = Cursor("a\rb\r\nc", kLfLines);
  skip.SkipLine();  // past the CR LF, not the CR alone
  EXPECT_EQ(skip.NextToken(), "c");
  EXPECT_EQ(skip.line, 2);
}

TEST(TextCursorTest, TokensWithinALineStopAtAnyCarriageReturn) {
  TextCursor in = Cursor("1\f2\r3", kLfLines);
  EXPECT_EQ(in.NextToken(true), "1");
  EXPECT_EQ(in.NextToken(true), "2");  // a form feed parts tokens here
  EXPECT_EQ(in.NextToken(true), "");
  EXPECT_EQ(Cursor("1\f2", kCrOrLfLines).NextToken(), "1\f2");
}

}  // namespace
}  // namespace zire

// Reading a text from the front: the two ways a text's lines end.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "device/line_feeds.h"
#include "device/text_reader.h"

namespace zire {
namespace {

TextCursor Cursor(std::string text, TextRules rules) {
  TextCursor in;
  in.text = std::move(text);
  in.rules = rules;
  return in;
}

// A cursor's text outlives the string it was given and the cursor it was copied from.
TEST(TextCursorTest, ACopiedCursorKeepsItsText) {
  TextCursor copy;
  {
    std::string text = "1 2\n3";
    TextCursor in;
    in.text = text;
    text.assign(text.size(), 'x');
    EXPECT_EQ(in.NextToken(), "1");
    copy = in;
    in.text = std::string("gone");
  }
  EXPECT_EQ(copy.NextToken(), "2");
  EXPECT_EQ(copy.NextToken(), "3");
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

// Moving to the line of an offset counts the lines passed over as reading them does: CR LF,
// LF, and a CR alone where the rules make it a line end.
TEST(TextCursorTest, MovingToTheLineOfAnOffsetCountsTheLinesPassed) {
  // a0 b1 CR2 LF3 c4 d5 CR6 e7 f8 LF9 LF10 g11 h12 CR13 CR14 LF15 i16 j17
  const std::string text = "ab\r\ncd\ref\n\ngh\r\r\nij";
  struct Case {
    TextRules rules;
    size_t from, offset, pos;
    int line;
  };
  const Case cases[] = {
      {kCrOrLfLines, 0, 0, 0, 1},   {kCrOrLfLines, 0, 5, 4, 2},    {kCrOrLfLines, 0, 7, 7, 3},
      {kCrOrLfLines, 0, 10, 10, 4}, {kCrOrLfLines, 0, 12, 11, 5},  {kCrOrLfLines, 0, 14, 14, 6},
      {kCrOrLfLines, 0, 17, 16, 7}, {kCrOrLfLines, 0, 100, 18, 7}, {kCrOrLfLines, 1, 1, 1, 1},
      {kCrOrLfLines, 1, 8, 7, 3},   {kLfLines, 0, 7, 4, 2},        {kLfLines, 0, 13, 11, 4},
      {kLfLines, 0, 17, 16, 5},
  };
  for (const Case& c : cases) {
    TextCursor in = Cursor(text, c.rules);
    in.pos = c.from;
    in.MoveToLineOf(c.offset);
    EXPECT_EQ(in.pos, c.pos) << c.offset << " from " << c.from;
    EXPECT_EQ(in.line, c.line) << c.offset << " from " << c.from;
  }
  // Lines ended by LF alone: a0 b1 LF2 LF3 c4 d5 LF6 e7
  const std::pair<size_t, std::pair<size_t, int>> lfOnly[] = {
      {1, {0, 1}}, {2, {0, 1}}, {3, {3, 2}}, {5, {4, 3}}, {7, {7, 4}}, {8, {7, 4}}, {99, {8, 4}}};
  for (const auto& [offset, want] : lfOnly) {
    TextCursor in = Cursor("ab\n\ncd\ne", kCrOrLfLines);
    in.MoveToLineOf(offset);
    EXPECT_EQ(std::pair(in.pos, in.line), want) << offset;
  }
  // Lines ended by CR LF: a0 b1 CR2 LF3 c4 d5 CR6 LF7 e8; at the LF of a pair, the next line.
  const std::pair<size_t, std::pair<size_t, int>> crLf[] = {
      {1, {0, 1}}, {2, {0, 1}}, {3, {4, 2}}, {5, {4, 2}}, {8, {8, 3}}, {9, {8, 3}}, {99, {9, 3}}};
  for (const TextRules& rules : {kCrOrLfLines, kLfLines}) {
    for (const auto& [offset, want] : crLf) {
      TextCursor in = Cursor("ab\r\ncd\r\ne", rules);
      in.MoveToLineOf(offset);
      EXPECT_EQ(std::pair(in.pos, in.line), want) << offset;
    }
  }
}

// The lines read from random texts of letters, CRs and LFs are those of a plain reading byte
// by byte: a line ends at an LF, at a CR LF, and at a CR alone only where the rules say so.
// Half the texts are long with few line ends, so that lines span the sixteen characters the
// search for a line end looks at in one step.
TEST(TextCursorTest, LinesOfRandomTextsEndWhereAByteByByteReadingEndsThem) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const bool longLines = round % 2 == 1;
    const size_t length = longLines ? random() % 300 : random() % 24;
    for (size_t i = 0; i < length; ++i) {
      text += longLines && random() % 8 != 0 ? 'a' : "ab\r\n"[random() % 4];
    }
    for (const TextRules& rules : {kCrOrLfLines, kLfLines}) {
      std::vector<std::string> expected;
      std::string line;
      int ends = 0;
      for (size_t at = 0; at < text.size();) {
        const bool crLf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if (text[at] == '\n' || crLf || (text[at] == '\r' && rules.crAloneEndsLine)) {
          expected.push_back(line);
          line.clear();
          ++ends;
          at += crLf ? 2 : 1;
        } else {
          line += text[at++];
        }
      }
      if (!line.empty()) expected.push_back(line);
      TextCursor in = Cursor(text, rules);
      std::vector<std::string> read;
      for (std::string next; in.ReadLine(next);) read.push_back(next);
      const std::string shown = testing::PrintToString(text);
      EXPECT_EQ(read, expected) << shown << " CR alone ends a line: " << rules.crAloneEndsLine;
      EXPECT_EQ(in.line, ends + 1) << shown;
    }
  }
}

// The line feeds of random texts, long enough to span several of the counter's stretches of
// 255 bytes, counted as a plain reading counts them; and whether a CR stands without an LF
// after it, at a stretch's edge and at the text's end included.
TEST(TextCursorTest, LineFeedsOfLongRandomTextsAreCountedAsByteByByte) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const size_t length = random() % 1100;
    const bool pairedOnly = round % 2 == 0;  // half the texts: every CR in a CR LF
    for (size_t i = 0; i < length; ++i) {
      const char c = "ab\r\n"[random() % 4];
      text += c == '\r' && pairedOnly ? std::string("\r\n") : std::string(1, c);
    }
    if (round % 7 == 0 && !text.empty()) text.back() = '\r';  // a CR last of all
    size_t feeds = 0;
    bool lone = false;
    for (size_t i = 0; i < text.size(); ++i) {
      feeds += text[i] == '\n';
      lone = lone || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    }
    const LineFeeds counted = CountLineFeeds(text);
    EXPECT_EQ(counted.count, feeds) << testing::PrintToString(text);
    EXPECT_EQ(counted.onlyPairedCr, !lone) << testing::PrintToString(text);
  }
}

// A short number is taken where the token is one to nine digits on the current line; anything
// else leaves the reader where it was.
TEST(TextCursorTest, AShortNumberIsTakenOnlyWhereItIsTheWholeTokenOnItsLine) {
  struct Case {
    std::string text;
    std::optional<long> value;
    size_t pos;  // after the call
  };
  const Case cases[] = {{"  42 7", 42, 4},     {"\t7\r\n8", 7, 2}, {"123456789", 123456789, 9},
                        {"1234567890", {}, 0}, {"007", 7, 3},      {" 12a", {}, 0},
                        {" -5", {}, 0},        {" +5", {}, 0},     {"\n5", {}, 0},
                        {"   ", {}, 0},        {"", {}, 0},        {"5.0", {}, 0},
                        {"9\r", 9, 1}};
  for (const Case& c : cases) {
    TextCursor in = Cursor(c.text, kCrOrLfLines);
    EXPECT_EQ(in.TakeShortNumber(), c.value) << testing::PrintToString(c.text);
    EXPECT_EQ(in.pos, c.pos) << testing::PrintToString(c.text);
    EXPECT_EQ(in.line, 1) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace zire

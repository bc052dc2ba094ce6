// The space-group table search, the operator text rules, the reduction and the centring.
#include <gtest/gtest.h>

#include <cmath>

#include "model/spacegroup.h"
#include "model_fixture.h"

namespace zire {
namespace {

using test::Lines;

TEST(OperatorText, ComponentTerms) {
  struct Case {
    const char* component;
    float x, y, z;
    double raw;     // the sum of the terms
    float reduced;  // after ReduceToCell
  };
  const Case cases[] = {
      {"X", 0.3f, 0.1f, 0.7f, 0.3, 0.3f},
      {"-X", 0.3f, 0.1f, 0.7f, -0.3, 0.7f},
      {"-Y+1/2", 0, 0.75f, 0, -0.25, 0.75f},
      {"-Y+1/2", 0, 0.5f, 0, 0.0, 0.0f},
      {"X-Y", 0.3f, 0.1f, 0, 0.2, 0.2f},
      {"Y-X", 0.3f, 0.1f, 0, -0.2, 0.8f},
      {"-X+Y", 0.3f, 0.1f, 0, -0.2, 0.8f},
      {"X+1/2", 0.2f, 0, 0, 0.7, 0.7f},
      {"1/4-Y", 0, 0.1f, 0, 0.15, 0.15f},
      {"-X-1/3", 0.1f, 0, 0, -0.1 - 1.0 / 3, static_cast<float>(1 - 0.1 - 1.0 / 3)},
      {"Z+5/6", 0, 0, 0.5f, 0.5 + 5.0 / 6, static_cast<float>(0.5 + 5.0 / 6 - 1)},
      {"+Z", 0, 0, 0.4f, 0.4, 0.4f},
      {" -Z ", 0, 0, 0.4f, -0.4, 0.6f},
      {"x+1/2", 0.2f, 0.3f, 0.4f, 0.5, 0.5f},  // lower case: only the fraction
      {"-y", 0.2f, 0.3f, 0.4f, 0.0, 0.0f},
      {"-X+1/2+1/4", 0.1f, 0, 0, 0.4, 0.4f},  // one fraction per component
      {"X/Y", 0.3f, 0.6f, 0, 0.3, 0.3f},      // no digit around "/": no fraction
      {"X+1/0", 0.3f, 0, 0, 0.3, 0.3f},       // a zero denominator adds nothing
      {"X+1/12", 0.25f, 0, 0, 1.25, 0.25f},   // four characters: "+1/1"
      {"", 0.3f, 0.6f, 0.9f, 0.0, 0.0f},
      {"-Z", 0, 0, 0, 0.0, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ComponentValue(c.component, c.x, c.y, c.z), c.raw, 1e-6) << c.component;
    Fractional p = ApplyOperator(c.component, "X", "Y", c.x, c.y, c.z);
    EXPECT_FLOAT_EQ(p.x, c.reduced) << c.component;
    EXPECT_FALSE(std::signbit(p.x)) << c.component;
  }
}

TEST(OperatorText, SplitsAtTheFirstTwoCommas) {
  struct Case {
    const char* line;
    const char *x, *y, *z;
  };
  const Case cases[] = {
      {"-X+1/2,Y,-Z", "-X+1/2", "Y", "-Z"},
      {"X, Y ,Z", "X", " Y ", "Z"},
      {"X,Z", "X", "", "Z"},
      {"Z", "", "", "Z"},
      {"X,Y,Z,W", "X", "Y", "Z,W"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    OperatorText op = SplitOperator(c.line);
    EXPECT_EQ(op.x, c.x) << c.line;
    EXPECT_EQ(op.y, c.y) << c.line;
    EXPECT_EQ(op.z, c.z) << c.line;
  }
  // A whole operator: a 6-fold screw of P 61 on a general position.
  OperatorText op = SplitOperator("X-Y,X,Z+1/6");
  Fractional p = ApplyOperator(op.x, op.y, op.z, 0.1f, 0.3f, 0.9f);
  EXPECT_FLOAT_EQ(p.x, 0.8f);
  EXPECT_FLOAT_EQ(p.y, 0.1f);
  EXPECT_NEAR(p.z, 0.9 + 1.0 / 6 - 1, 1e-6);
}

TEST(OperatorText, FractionValue) {
  EXPECT_DOUBLE_EQ(FractionValue("1/2"), 0.5);
  EXPECT_DOUBLE_EQ(FractionValue("+3/4"), 0.75);
  EXPECT_DOUBLE_EQ(FractionValue("-1/3"), -1.0 / 3);
  EXPECT_DOUBLE_EQ(FractionValue("5/6"), 5.0 / 6);
  for (const char* bad : {"", "/", "/2", "1/", "1/0", "12", "a/b"}) {
    EXPECT_EQ(FractionValue(bad), 0.0) << bad;
  }
}

TEST(ReduceToCell, EachCoordinateIntoZeroToOne) {
  const std::pair<double, float> cases[] = {
      {0.25, 0.25f},
      {-0.25, 0.75f},
      {1.25, 0.25f},
      {2.5, 0.5f},
      {-2.75, 0.25f},
      {1.0, 0.0f},
      {-1.0, 0.0f},
      {0.0, 0.0f},
      {-0.0, 0.0f},
      {-1e-9, 0.0f},                         // 1 - 1e-9 stored as a 32-bit float is 1.0, so 0
      {0.99999999, 0.0f},                    // the same from above
      {-2e-7, 1.0f - 2.0f * 5.9604645e-8f},  // representable below 1: stays
      {1e30, 0.0f},
      {-1e30, 0.0f},
  };
  for (auto [in, out] : cases) {
    float v = ReduceCoordinate(in);
    EXPECT_FLOAT_EQ(v, out) << in;
    EXPECT_GE(v, 0.0f) << in;
    EXPECT_LT(v, 1.0f) << in;
    EXPECT_FALSE(std::signbit(v)) << in;
  }
  Fractional p = ReduceToCell(-0.5, 1.5, 0.125);
  EXPECT_EQ(p.x, 0.5f);
  EXPECT_EQ(p.y, 0.5f);
  EXPECT_EQ(p.z, 0.125f);
}

class SpaceGroupTest : public test::ModelTest {
 protected:
  // Searches the table of the working directory for `sgnr`/`setting`; the failure or "".
  std::string Find(int sgnr, int setting) {
    Model().cell.sgnr = static_cast<int16_t>(sgnr);
    Model().sgSetting = static_cast<uint8_t>(setting);
    return FailureOf([] { OrFail(ReadSpaceGroupBlock()); });
  }
  // The operator lines the search leaves for the generation, as the file had them.
  std::string Scratch() {
    std::string text;
    for (const std::string& line : Model().sgOperators) text += line + "\r\n";
    return text;
  }
};

TEST_F(SpaceGroupTest, CentringVectorsByLatticeCode) {
  struct Case {
    int code;
    int count;
    std::array<std::array<float, 3>, 3> t;
  };
  const Case cases[] = {
      {4, 1, {{{0, 0.5f, 0.5f}}}},
      {5, 1, {{{0.5f, 0, 0.5f}}}},
      {6, 1, {{{0.5f, 0.5f, 0}}}},
      {7, 3, {{{0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}}}},
      {13, 1, {{{0.5f, 0.5f, 0.5f}}}},
      {14, 2, {{{0.66666666f, 0.33333333f, 0.33333333f}, {0.33333333f, 0.66666666f, 0.66666666f}}}},
      {15, 2, {{{0.33333333f, 0.66666666f, 0.33333333f}, {0.66666666f, 0.33333333f, 0.66666666f}}}},
      {1, 0, {}},
      {0, 0, {}},
      {2, 0, {}},
      {255, 0, {}},
  };
  for (const Case& c : cases) {
    Model().centring.count = 9;  // replaced as a whole
    Model().sgBlock.fields[kLatticeCodeField] = static_cast<uint8_t>(c.code);
    SetupCentring();
    ASSERT_EQ(Model().centring.count, c.count) << c.code;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(Model().centring.t[i], c.t[i]) << c.code;
  }
}

// A table whose blocks of numbers sharing digits come in an order where a plain text search
// for "#1" would meet 12, 100 and 160 first.
const std::string kSharedDigitsTable = Lines({
    "title line, no block here",
    "#12 C 2/m",
    "   7   0   1   2  B 2/m 1 1",
    " 2 2 4 0 0 0 5 0 0 0 0 0 0 0",
    "X,Y,Z",
    "X,-Y,-Z",
    "#100 P 4 b m",
    "   1   0   0   1  P 4 b m",
    " 4 1 8 0 0 0 1 0 0 0 0 0 0 0",
    "X,Y,Z",
    "#160 R 3 m:R",
    "   2   0   0   1  R 3 m:R",
    " 5 1 6 0 0 0 1 0 0 0 0 0 0 0",
    "X,Y,Z",
    "  space group #1, setting one  ",
    "   1   9   0   1  P 1",
    " 1 1 1 0 0 0 1 0 0 0 0 0 0 0",
    "X,Y,Z",
    "#1",
    "   2   0   1   3    A -1 (kept with its blanks)",
    " 1 2-1 0 0 0 4 0 0 0 0 0 0 7",
    "X,Y,Z",
    "-X+1/2,Y,-Z",
    "  Y, X ,Z+1/3",
    "#16 P 2 2 2",
    "   1   0   0   1  P 2 2 2",
    " 3 1 4",
    "X,Y,Z",
});

TEST_F(SpaceGroupTest, SearchMatchesTheNumberExactly) {
  Put("system/zq.sgr", kSharedDigitsTable);
  ASSERT_EQ(Find(1, 1), "");
  EXPECT_EQ(Model().sgBlock.symbol, "  P 1");
  ASSERT_EQ(Find(1, 2), "");
  const SgBlock& b = Model().sgBlock;
  EXPECT_EQ(b.setting, 2);
  EXPECT_EQ(b.centric, 1);
  EXPECT_EQ(b.nops, 3);
  EXPECT_EQ(b.symbol, "    A -1 (kept with its blanks)");
  EXPECT_EQ(b.fields[2], 2);
  EXPECT_EQ(b.fields[3], 255);  // "-1", stored as its low 8 bits
  EXPECT_EQ(b.fields[kLatticeCodeField], 4);
  EXPECT_EQ(b.fields[14], 7);
  EXPECT_EQ(Scratch(), "X,Y,Z\r\n-X+1/2,Y,-Z\r\n  Y, X ,Z+1/3\r\n");  // copied verbatim

  ASSERT_EQ(Find(16, 1), "");  // a short field line: the missing fields are 0
  EXPECT_EQ(Model().sgBlock.fields[3], 4);
  EXPECT_EQ(Model().sgBlock.fields[kLatticeCodeField], 0);

  // Settings of other numbers sharing the digits are not taken.
  EXPECT_EQ(Find(1, 7), "spacegroup 1 setting 7 not in ZQ.SGR!");
  EXPECT_EQ(Find(16, 2), "spacegroup 16 setting 2 not in ZQ.SGR!");
  EXPECT_EQ(Find(10, 1), "spacegroup 10 setting 1 not in ZQ.SGR!");
  EXPECT_EQ(Find(12, 1), "spacegroup 12 setting 1 not in ZQ.SGR!");
  ASSERT_EQ(Find(12, 7), "");
  EXPECT_EQ(Model().sgBlock.symbol, "  B 2/m 1 1");
}

TEST_F(SpaceGroupTest, BundledTableSettingsAcrossSharedDigits) {
  UseBundled("system/zq.sgr");
  const std::tuple<int, int, const char*> found[] = {
      {1, 1, "P 1"},      {1, 2, "A 1"},       {1, 6, "I 1"},        {12, 7, "B 2/m 1 1"},
      {16, 1, "P 2 2 2"}, {160, 2, "R 3 m:R"}, {230, 1, "I a -3 d"},
  };
  for (auto [sgnr, setting, symbol] : found) {
    ASSERT_EQ(Find(sgnr, setting), "") << sgnr << "/" << setting;
    EXPECT_EQ(Model().sgBlock.setting, setting);
    // The symbol as the table writes it, after its blanks.
    std::string s = Model().sgBlock.symbol;
    EXPECT_EQ(s.substr(s.find_first_not_of(' ')), symbol) << sgnr << "/" << setting;
  }
  // As a plain text search these would have loaded 12/7 and 160/2.
  EXPECT_EQ(Find(1, 7), "spacegroup 1 setting 7 not in ZQ.SGR!");
  EXPECT_EQ(Find(16, 2), "spacegroup 16 setting 2 not in ZQ.SGR!");
  EXPECT_EQ(Find(14, 0), "spacegroup 14 setting 0 not in ZQ.SGR!");
}

TEST_F(SpaceGroupTest, BrokenTables) {
  EXPECT_EQ(Find(1, 1), "file: ZQ.SGR  does not exist!");
  const std::pair<std::string, std::string> cases[] = {
      {"", "spacegroup 14 setting 1 not in ZQ.SGR!"},
      {"#14", "spacegroup 14 setting 1 not in ZQ.SGR!"},  // header as the last line
      {Lines({"#14", "   1   0   1   4  P 1 21/c 1", " 2 1 4 0 0 0 1", "X,Y,Z", "-X,Y+1/2,-Z+1/2"}),
       "ZQ.SGR: block of spacegroup 14 cut short!"},
      {Lines({"#14", "   1   0   one  P 1 21/c 1"}), "ZQ.SGR line 2: not a whole number!"},
      {std::string("#14\r\n\x01\x7f\xfe garbage\r\n"), "ZQ.SGR line 2: not a whole number!"},
      // Lines before the block, ended by CR LF, LF and a CR alone, are counted alike; #140
      // is not the key of 14.
      {std::string("#1\r\nx\n#2\r#140\r\n\r\n#14 P\n   1   0   one  P 1 21/c 1\n"),
       "ZQ.SGR line 7: not a whole number!"},
  };
  for (const auto& [table, failure] : cases) {
    Put("system/zq.sgr", table);
    EXPECT_EQ(Find(14, 1), failure) << table;
  }
  // A block without operator lines leaves no operator.
  Put("system/zq.sgr", Lines({"#14", "   1   0   0   0  P 1 21/c 1", " 2 1 4 0 0 0 1"}));
  ASSERT_EQ(Find(14, 1), "");
  EXPECT_EQ(Scratch(), "");
}

}  // namespace
}  // namespace zire

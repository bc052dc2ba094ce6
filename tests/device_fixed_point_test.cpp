// Fixed-point numbers: the sign of a zero, alignment, and numbers longer than any buffer.
#include <gtest/gtest.h>

#include <cmath>

#include "device/fixed_point.h"

namespace zire {
namespace {

TEST(FixedPointTest, TheZeroSignRuleDecidesTheMinusOfAZero) {
  EXPECT_EQ(FixedPoint(-0.0, 6, 3), "-0.000");
  EXPECT_EQ(FixedPoint(-0.0004, 6, 3), "-0.000");
  EXPECT_EQ(FixedPoint(-0.0, 6, 3, ZeroSign::PlainExactZero), " 0.000");
  EXPECT_EQ(FixedPoint(-0.0004, 6, 3, ZeroSign::PlainExactZero), "-0.000");
  EXPECT_EQ(FixedPoint(-0.0, 6, 3, ZeroSign::Plain), " 0.000");
  EXPECT_EQ(FixedPoint(-0.0004, 6, 3, ZeroSign::Plain), " 0.000");
  EXPECT_EQ(FixedPoint(-0.0006, 6, 3, ZeroSign::Plain), "-0.001");  // not a zero: signed
}

TEST(FixedPointTest, RightAlignedRoundedAndWiderWhenNeeded) {
  EXPECT_EQ(FixedPoint(1.5, 6, 3), " 1.500");
  EXPECT_EQ(FixedPoint(0.125, 0, 2), "0.12");  // an exact half goes to the even digit
  EXPECT_EQ(FixedPoint(12345.6789, 6, 3), "12345.679");
  EXPECT_EQ(FixedPoint(std::ldexp(1.0, 200), 8, 6),  // 2^200, exact in binary
            "1606938044258990275541962092341162602522202993782792835301376.000000");
}

}  // namespace
}  // namespace zire

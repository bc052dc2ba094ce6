// Fixed-point numbers: the sign of a zero, alignment, numbers longer than any buffer, and the
// very text printf writes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// printf's "%.*f" as the oracle.
std::string Printed(double value, int decimals) {
  char text[1024];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TEST(FixedPointTest, WritesWhatPrintfWritesForEveryKindOfNumber) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.125,
                                -0.375,
                                2.5,
                                1e-30,
                                -7.00005,
                                123456.78125,
                                std::ldexp(1.0, 300),
                                -std::ldexp(1.0, 1000),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  for (int k = -4096; k <= 4096; ++k) values.push_back(std::ldexp(k, -12));  // exact halves
  std::mt19937 random(5);
  for (int k = 0; k < 100000; ++k) {  // singles of every size, as the files write them
    const auto f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isnan(f)) values.push_back(f);
  }
  for (int k = 0; k < 20000; ++k) {  // doubles from 2^-40 to 2^60, and their halfway points
    const double d = std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                                static_cast<int>(random() % 100) - 40);
    values.push_back(k % 2 ? -d : d);
    values.push_back(std::nearbyint(d * 1e6) / 1e6 + 5e-7);
  }
  for (double v : values) {
    for (int decimals : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
      ASSERT_EQ(FixedPoint(v, 0, decimals), Printed(v, decimals)) << v << " " << decimals;
    }
  }
}

}  // namespace
}  // namespace zire

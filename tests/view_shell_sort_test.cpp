// The order of the fast Shell sort (on compact keys for a table nearly in order, merging
// otherwise) against the insertion sort that defines it, exchange by exchange: table sizes
// whose halving gaps are all even, all odd, or mixed, and depths with many ties, no ties,
// signed zeros, infinities and NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "view/shell_sort.h"

namespace zire {
namespace {

// The order of the insertion sort: from[i] is the slot whose entry ends in slot i.
std::vector<int32_t> ExchangeOrder(std::vector<float> depth) {
  const int n = static_cast<int>(depth.size()) - 1;
  std::vector<int32_t> from(depth.size());
  std::iota(from.begin(), from.end(), 0);
  ShellSortByDepth(
      n, [&](int i) { return depth[static_cast<size_t>(i)]; },
      [&](int k, int l) {
        std::swap(depth[static_cast<size_t>(k)], depth[static_cast<size_t>(l)]);
        std::swap(from[static_cast<size_t>(k)], from[static_cast<size_t>(l)]);
      });
  return from;
}

std::vector<int32_t> MergeOrder(const std::vector<float>& depth, ShellSortScratch& scratch) {
  std::vector<int32_t> from;
  ShellSortOrder(
      static_cast<int>(depth.size()) - 1, [&](int i) { return depth[static_cast<size_t>(i)]; },
      scratch, from);
  return from;
}

// Depths of slots 1..n (slot 0 unused) drawn by `kind`.
std::vector<float> Depths(const std::string& kind, int n, std::mt19937& random) {
  std::vector<float> d(static_cast<size_t>(n) + 1, 0.0f);
  if (kind == "turned") {
    // Points of a block turned 15 degrees about the x axis, in their depth order before the
    // turn, as a rotation step leaves the table: entries move at every gap, and points a
    // translation along x apart (seven in a row) tie.
    std::uniform_real_distribution<float> coordinate(0, 30);
    std::vector<std::array<float, 2>> yz(static_cast<size_t>(n));
    for (size_t i = 0; i < yz.size(); ++i) {
      yz[i] = i % 7 == 0 ? std::array{coordinate(random), coordinate(random)} : yz[i - 1];
    }
    const auto depth = [&](const std::array<float, 2>& p, float degrees) {
      const float a = degrees * 3.14159265f / 180;
      return p[0] * std::sin(a) + p[1] * std::cos(a);
    };
    std::stable_sort(yz.begin(), yz.end(),
                     [&](const auto& p, const auto& q) { return depth(p, 20) > depth(q, 20); });
    for (size_t i = 1; i < d.size(); ++i) d[i] = depth(yz[i - 1], 35);
    return d;
  }
  std::uniform_int_distribution<int> few(0, 5), many(0, n);
  std::uniform_real_distribution<float> any(-50, 50);
  for (size_t i = 1; i < d.size(); ++i) {
    if (kind == "few values") d[i] = static_cast<float>(few(random)) * 0.25f;
    if (kind == "ties") d[i] = static_cast<float>(many(random) / 3);
    if (kind == "distinct") d[i] = any(random);
    if (kind == "nearest first") d[i] = static_cast<float>(i);
    if (kind == "farthest first") d[i] = static_cast<float>(n - static_cast<int>(i));
    if (kind == "equal") d[i] = 1.5f;
    // Planes of a block in order, each turned a little: what a rotation step sorts.
    if (kind == "nearly in order") {
      d[i] =
          static_cast<float>(n - static_cast<int>(i) / 16) + static_cast<float>(few(random)) * 0.3f;
    }
    // Classes far from their order where insertion would cost most: the merges take over.
    if (kind == "sawtooth") d[i] = static_cast<float>(static_cast<int>(i) * 32 % n);
    if (kind == "signed zeros") d[i] = few(random) < 3 ? (few(random) < 3 ? 0.0f : -0.0f) : 1.0f;
    if (kind == "infinities") {
      const int k = few(random);
      d[i] = k == 0   ? std::numeric_limits<float>::infinity()
             : k == 1 ? -std::numeric_limits<float>::infinity()
                      : static_cast<float>(k);
    }
  }
  return d;
}

// Every size with every kind of depths, one scratch for all, as the depth sort keeps it.
void ExpectTheInsertionSortsOrder(std::initializer_list<int> sizes,
                                  std::initializer_list<const char*> kinds, unsigned seed,
                                  ShellSortScratch& scratch) {
  std::mt19937 random(seed);
  for (int n : sizes) {
    for (const char* kind : kinds) {
      SCOPED_TRACE(std::to_string(n) + " " + kind);
      const std::vector<float> depth = Depths(kind, n, random);
      ASSERT_EQ(MergeOrder(depth, scratch), ExchangeOrder(depth));
    }
  }
}

TEST(ShellSortOrder, GivesTheOrderOfTheInsertionSort) {
  // Gaps all even (3 * 2^11), all odd (2^14 - 1), an odd gap down to 2 (5 * 2^10), one down to
  // 1 from 3 (27 * 2^9, the size of a 110 592 atom block over 8), primes and small tables.
  ShellSortScratch scratch;
  ExpectTheInsertionSortsOrder(
      {2, 3, 4, 5, 6, 7, 11, 13, 31, 64, 100, 127, 1023, 1025, 6144, 16383, 5120, 13824, 10007},
      {"few values", "ties", "distinct", "nearest first", "farthest first", "equal", "signed zeros",
       "infinities", "sawtooth", "nearly in order", "turned"},
      20240227, scratch);
}

// The merges with every pass's classes split over two threads, as a large table has them:
// sizes whose passes take two runs, many runs and three runs at the last, on depths that the
// insertion sort alone cannot order within its budget.
TEST(ShellSortOrder, PassesSplitOverTwoThreadsGiveTheSameOrder) {
  ShellSortScratch scratch;
  scratch.splitFrom = 0;
  ExpectTheInsertionSortsOrder({5, 64, 1025, 6144, 16383, 13824, 10007},
                               {"ties", "distinct", "sawtooth", "few values"}, 20261218, scratch);
}

TEST(ShellSortOrder, ADepthThatIsNoNumberGivesTheInsertionSortsOrderToo) {
  std::mt19937 random(7);
  ShellSortScratch scratch;
  for (int n : {2, 9, 100, 2222}) {
    SCOPED_TRACE(n);
    std::vector<float> depth = Depths("ties", n, random);
    depth[static_cast<size_t>(n / 2 + 1)] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_EQ(MergeOrder(depth, scratch), ExchangeOrder(depth));
    // The scratch holds no trace of it: the next table sorts by merging again.
    const std::vector<float> plain = Depths("ties", n, random);
    ASSERT_EQ(MergeOrder(plain, scratch), ExchangeOrder(plain));
  }
}

TEST(ShellSortOrder, TablesOfNoneOrOneEntryStayInSlotOrder) {
  ShellSortScratch scratch;
  EXPECT_EQ(MergeOrder({0.0f}, scratch), std::vector<int32_t>{0});
  EXPECT_EQ(MergeOrder({0.0f, 3.0f}, scratch), (std::vector<int32_t>{0, 1}));
}

}  // namespace
}  // namespace zire

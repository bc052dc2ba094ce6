// The fixed-seed generator: the numbers of the minimal standard generator, marks that draw
// out of turn, and jumps over any count of numbers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "device/clock.h"

namespace zire {
namespace {

// Checks the generator against the standard library's minstd_rand, and then its marks, jumps,
// batches and ranges against plain drawing. The tests start from ResetRandom and compare the state
// reached as well as the numbers, since a route that ends elsewhere would spoil later draws. A
// size of zero or less must give 0 and use up no number.
TEST(RandomTest, DrawsTheMinimalStandardSequenceFromTheFixedSeed) {
  ResetRandom();
  std::minstd_rand reference(20240607u);
  for (int i = 0; i < 5000; ++i) {
    const int n = 1 + i % 400;
    ASSERT_EQ(Random(n), static_cast<int>(reference() % static_cast<unsigned>(n))) << i;
    ASSERT_EQ(Random(0), 0);  // draws nothing
    ASSERT_EQ(Random(-3), 0);
  }
}

TEST(RandomTest, AMarkDrawsWhatRandomWouldAndMovesOnLikeIt) {
  ResetRandom();
  // One draw first, so that the mark differs from the state a reset gives.
  Random(7);
  const RandomMark start = RandomNow();
  RandomMark mark = start;
  int drawn[50];
  for (int& v : drawn) v = RandomFrom(mark, 360);
  EXPECT_EQ(RandomNow(), start);  // drawing from a mark leaves the generator alone
  for (int v : drawn) EXPECT_EQ(Random(360), v);
  EXPECT_EQ(RandomNow(), mark);
  EXPECT_EQ(RandomFrom(mark, 0), 0);  // draws nothing
  EXPECT_EQ(RandomNow(), mark);
  RandomMoveTo(start);
  EXPECT_EQ(Random(360), drawn[0]);
}

TEST(RandomTest, AJumpOverDrawsEndsWhereDrawingThemOneByOneEnds) {
  for (const uint64_t draws : {0u, 1u, 2u, 45u, 90u, 1000u, 123457u}) {
    SCOPED_TRACE(draws);
    ResetRandom();
    Random(3);
    const RandomMark start = RandomNow();
    // The size 5 is arbitrary: a draw moves the state one step whatever its positive size.
    for (uint64_t k = 0; k < draws; ++k) Random(5);
    EXPECT_EQ(RandomJump(draws).From(start), RandomNow());
  }
  // 2^31 - 2 draws are the generator's whole period.
  const RandomMark start = RandomNow();
  EXPECT_EQ(RandomJump(2147483646u).From(start), start);
}

TEST(RandomTest, StepsDrawnSideBySideAreTheStepsOneByOne) {
  ResetRandom();
  RandomMark batch = RandomNow(), single = batch;
  for (int round = 0; round < 500; ++round) {
    const std::array<uint32_t, 9> nine = RandomSteps<9>(batch);
    for (const uint32_t state : nine) ASSERT_EQ(state, RandomStep(single)) << round;
    // Right numbers are not enough: the batch must also leave its mark nine steps on.
    ASSERT_EQ(batch, single);
  }
  const std::array<uint32_t, 1> one = RandomSteps<1>(batch);
  EXPECT_EQ(one[0], RandomStep(single));
  EXPECT_EQ(batch, single);
}

TEST(RandomTest, ARangeDrawsWhatRandomFromDrawsForItsSize) {
  // -2 and 0 draw nothing, and 1 gives 0 but still draws. States run from 1 to 2147483646, so size
  // 2147483646 turns only the largest into 0, and 2147483647 returns each state unchanged.
  for (const int n : {-2, 0, 1, 2, 3, 7, 64, 360, 1000, 5461, 65537, 2147483646, 2147483647}) {
    SCOPED_TRACE(n);
    ResetRandom();
    RandomMark a = RandomNow(), b = a;
    const RandomRange range(n);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(range.From(a), RandomFrom(b, n)) << i;
    EXPECT_EQ(a, b);
  }
}

}  // namespace
}  // namespace zire

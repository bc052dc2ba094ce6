// Work split over two threads: every index once, each half on its own side, and a failure of
// either half comes out of the split.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "view/two_threads.h"

namespace zire {
namespace {

TEST(TwoThreads, EveryIndexIsWorkedOnce) {
  for (std::size_t count : {0u, 1u, 2u, 7u, 1000u}) {
    std::vector<std::atomic<int>> seen(count);
    std::atomic<int> calls{0};
    SplitOverTwo(count, [&](std::size_t from, std::size_t to) {
      ++calls;
      for (std::size_t k = from; k < to; ++k) ++seen[k];
    });
    EXPECT_EQ(calls, 2) << count;
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(seen[k], 1) << count << " " << k;
  }
}

TEST(TwoThreads, AFailureOfEitherHalfComesOut) {
  for (std::size_t failing : {0u, 1u}) {
    std::atomic<int> finished{0};
    EXPECT_THROW(SplitOverTwo(10,
                              [&](std::size_t from, std::size_t) {
                                if ((from == 0) == (failing == 0)) throw std::runtime_error("x");
                                ++finished;
                              }),
                 std::runtime_error);
    EXPECT_EQ(finished, 1);  // the other half ran to its end
  }
  // The helper is still there for the next split.
  std::atomic<int> sum{0};
  SplitOverTwo(4, [&](std::size_t from, std::size_t to) { sum += static_cast<int>(to - from); });
  EXPECT_EQ(sum, 4);
}

TEST(TwoThreads, ASplitWithinASplitRunsOnItsCaller) {
  std::atomic<int> inner{0};
  SplitOverTwo(2, [&](std::size_t, std::size_t) {
    SplitOverTwo(6,
                 [&](std::size_t from, std::size_t to) { inner += static_cast<int>(to - from); });
  });
  EXPECT_EQ(inner, 12);
}

}  // namespace
}  // namespace zire

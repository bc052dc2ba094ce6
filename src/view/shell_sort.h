// The Shell sort with halving gaps that defines the depth order (depth.h), and a faster way to
// the very same order for large tables.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/bit_cast.h"  // BitCast

namespace zire {

// Passes of the Shell sort with halving gaps: the whole part of log2 n (0 below 2).
int ShellSortPasses(int n);

// Calls pass(gap) for every pass of the Shell sort with halving gaps over n entries.
template <typename Pass>
void ForEachShellGap(int n, Pass pass) {
  const int passes = ShellSortPasses(n);
  int gap = n;
  for (int k = 1; k <= passes; ++k) {
    gap /= 2;
    if (gap < 1) break;
    pass(gap);
  }
}

// The Shell sort with halving gaps over slots 1..n, farthest (greatest depth) first: an entry
// moves back past every entry that lies strictly nearer, so entries of equal depth are never
// exchanged directly.
template <typename Depth, typename Exchange>
void ShellSortByDepth(int n, Depth depth, Exchange exchange) {
  ForEachShellGap(n, [&](int gap) {
    for (int j = 1; j <= n - gap; ++j) {
      for (int k = j; k >= 1; k -= gap) {
        const int l = k + gap;
        if (!(depth(l) > depth(k))) break;
        exchange(k, l);
      }
    }
  });
}

// What ShellSortOrder works in, kept from one sort to the next so that a rotation step finds
// its memory ready.
struct ShellSortScratch {
  struct Placed {
    uint64_t order = 0;  // depth key, then place in its class: a strict order
    uint64_t item = 0;   // depth key, then slot
  };
  // One class on its way through a merge of many runs.
  struct Runs {
    std::vector<Placed> runs, merged;
    std::vector<std::size_t> bounds, mergedBounds;
  };
  std::vector<uint64_t> items, next;  // every entry: depth key (high half), slot (low half)
  std::array<Runs, 2> runs;           // one for each half of a pass's classes
  // The merges of a table of this many entries or more split each pass's classes in two
  // halves, one on a helper thread (two_threads.h).
  std::size_t splitFrom = 32768;
};

// A pass of gap g sorts every class of slots g apart, and ShellSortByDepth's insertion sort,
// stopping at the first entry not strictly nearer, sorts a class stably. After the pass of
// gap h every class h apart is sorted, so a class of the next pass is sorted runs interleaved:
// two when h = 2g, the usual case, merged in one sweep; 2g + 1 otherwise, merged pairwise.
// The classes are kept one after another, so that every merge reads and writes in order.
// A table of a few thousand entries nearly in order already, as a rotation step leaves it,
// first goes through the insertion sort itself on the compact keys, which is then little
// more than a sweep a pass; the merges take over when that costs too many moves.
// The key of a depth: the bits of the single made to grow with it, then inverted, so that
// the farthest (greatest) is smallest; -0 and +0 are one depth and make one key. In the high
// half of an entry, the slot in the low half.
inline constexpr int kDepthKeyShift = 32;
inline constexpr uint32_t kDepthSignBit = 0x8000'0000u;
inline uint64_t FarFirstKey(float depth) {
  const auto u = BitCast<uint32_t>(depth + 0.0f);
  const uint32_t growing = (u & kDepthSignBit) != 0 ? ~u : (u | kDepthSignBit);
  return static_cast<uint64_t>(~growing) << kDepthKeyShift;
}

// The order of the entries loaded into s.items; `numbers`: every depth is a number.
void OrderLoadedEntries(ShellSortScratch& s, int n, bool numbers, std::vector<int32_t>& from);

// The order ShellSortByDepth gives to slots 1..n with depth(i) the depth of slot i: from[i] is
// the slot whose entry ends in slot i (from[0] = 0). Depths that are not numbers order
// nothing: a table with one goes through the insertion sort itself.
template <typename Depth>
void ShellSortOrder(int n, Depth depth, ShellSortScratch& s, std::vector<int32_t>& from) {
  const std::size_t slots = n > 0 ? static_cast<std::size_t>(n) : 0;
  s.items.resize(slots);
  bool numbers = true;
  for (std::size_t i = 1; i <= slots; ++i) {
    const float d = depth(static_cast<int>(i));
    numbers = numbers && !std::isnan(d);
    s.items[i - 1] = FarFirstKey(d) | i;
  }
  OrderLoadedEntries(s, n, numbers, from);
}

}  // namespace zire

// The Shell sort with halving gaps that defines the depth order (depth.h), and a faster way to
// the very same order for large tables.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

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
  std::vector<float> depths;          // slot i's at i - 1, as loaded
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
// The order of the depths loaded into s.depths.
void OrderLoadedEntries(ShellSortScratch& s, int n, std::vector<int32_t>& from);

// The order ShellSortByDepth gives to slots 1..n with depth(i) the depth of slot i: from[i] is
// the slot whose entry ends in slot i (from[0] = 0). Depths that are not numbers order
// nothing: a table with one goes through the insertion sort itself.
template <typename Depth>
void ShellSortOrder(int n, Depth depth, ShellSortScratch& s, std::vector<int32_t>& from) {
  const std::size_t slots = n > 0 ? static_cast<std::size_t>(n) : 0;
  s.depths.resize(slots);
  for (std::size_t i = 1; i <= slots; ++i) s.depths[i - 1] = depth(static_cast<int>(i));
  OrderLoadedEntries(s, n, from);
}

}  // namespace zire

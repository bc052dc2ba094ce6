// The Shell sort's order, pass by pass as merges of sorted runs (see shell_sort.h).
#include "view/shell_sort.h"

#include <algorithm>
#include <bit>  // std::countr_zero
#include <cstddef>
#include <cstdint>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>  // the keys compared four at a time
#endif

#include "device/bit_cast.h"   // BitCast
#include "model/generate.h"    // kMaxAtoms: the slots the keys make room for
#include "view/two_threads.h"  // SplitOverTwo

namespace zire {

namespace {

using Item = uint64_t;  // depth key (high half), slot (low half)
using Placed = ShellSortScratch::Placed;

constexpr uint64_t kKeyMask = 0xFFFF'FFFF'0000'0000u;
constexpr uint64_t kSlotMask = 0xFFFF'FFFFu;

// The depth a key was made from (FarFirstKey, shell_sort.h), -0 as +0.
float DepthOfKey(Item item) {
  const auto growing = ~static_cast<uint32_t>(item >> kDepthKeyShift);
  return BitCast<float>((growing & kDepthSignBit) != 0 ? (growing & ~kDepthSignBit) : ~growing);
}

Placed WithPlace(Item item, std::size_t place) {
  return {(item & kKeyMask) | place, item};
}

// The classes of one gap, stored one after another: class c holds places 0, 1, ... (slots c,
// c + gap, ... counted from 0), the first `longer` classes one entry more than the others.
struct Layout {
  std::size_t gap, per, longer;
  Layout(std::size_t n, std::size_t g) : gap(g), per(n / g), longer(n % g) {}
  std::size_t Offset(std::size_t c) const { return c * per + std::min(c, longer); }
  std::size_t Count(std::size_t c) const { return per + (c < longer ? 1 : 0); }
};

// A sorted run of one stored class: every `step`-th entry from `base`, at the places first,
// first + placeStep, ... of the class being made.
struct StoredRun {
  const Item* base;
  std::size_t step, first, placeStep, count;
  Placed At(std::size_t k) const { return WithPlace(base[k * step], first + k * placeStep); }
};

struct PlacedRun {
  const Placed* base;
  std::size_t count;
  Placed At(std::size_t k) const { return base[k]; }
};

struct ItemSink {
  Item* base;
  void Put(std::size_t k, const Placed& p) const { base[k] = p.item; }
};

struct PlacedSink {
  Placed* base;
  void Put(std::size_t k, const Placed& p) const { base[k] = p; }
};

// Merges two runs by their strict order, from the front and from the back at once (two
// chains that do not wait for each other), without branches while both runs have entries.
template <typename A, typename B, typename Sink>
void Merge(const A& a, const B& b, const Sink& out) {
  std::size_t i = 0, j = 0, iEnd = a.count, jEnd = b.count, front = 0, back = a.count + b.count;
  for (std::size_t k = std::min(a.count, b.count); k > 0; --k) {
    const Placed x = a.At(i), y = b.At(j);
    const bool takeA = x.order < y.order;
    out.Put(front++, takeA ? x : y);
    i += static_cast<std::size_t>(takeA);
    j += static_cast<std::size_t>(!takeA);
    const Placed xl = a.At(iEnd - 1), yl = b.At(jEnd - 1);
    const bool lastA = xl.order > yl.order;
    out.Put(--back, lastA ? xl : yl);
    iEnd -= static_cast<std::size_t>(lastA);
    jEnd -= static_cast<std::size_t>(!lastA);
  }
  while (i < iEnd && j < jEnd) {
    const Placed x = a.At(i), y = b.At(j);
    const bool takeA = x.order < y.order;
    out.Put(front++, takeA ? x : y);
    i += static_cast<std::size_t>(takeA);
    j += static_cast<std::size_t>(!takeA);
  }
  for (; i < iEnd; ++i) out.Put(front++, a.At(i));
  for (; j < jEnd; ++j) out.Put(front++, b.At(j));
}

template <typename A, typename Sink>
void CopyRun(const A& a, const Sink& out) {
  for (std::size_t k = 0; k < a.count; ++k) out.Put(k, a.At(k));
}

// A class in place order sorted as the insertion sort does it, stably by key, unless that
// takes more than `budget` exchanges: false then, and the class is left part sorted.
bool InsertionSort(Item* cls, std::size_t count, std::size_t budget) {
  for (std::size_t q = 1; q < count; ++q) {
    for (std::size_t k = q; k > 0 && (cls[k] & kKeyMask) < (cls[k - 1] & kKeyMask); --k) {
      if (budget-- == 0) return false;
      std::swap(cls[k], cls[k - 1]);
    }
  }
  return true;
}

// The first pass: classes of two or three entries read from slot order, each sorted stably.
void FirstPass(const std::vector<Item>& slots, std::vector<Item>& out, const Layout& to,
               std::size_t c0, std::size_t c1) {
  for (std::size_t c = c0; c < c1; ++c) {
    Item* cls = &out[to.Offset(c)];
    const std::size_t count = to.Count(c);
    for (std::size_t q = 0; q < count; ++q) cls[q] = slots[c + q * to.gap];
    InsertionSort(cls, count, count * count);
  }
}

// After gap 2g: class c of gap g is stored class c (its even places) and c + g (odd places).
void TwoRunPass(const std::vector<Item>& in, const Layout& from, std::vector<Item>& out,
                const Layout& to, std::size_t c0, std::size_t c1) {
  for (std::size_t c = c0; c < c1; ++c) {
    Merge(StoredRun{&in[from.Offset(c)], 1, 0, 2, from.Count(c)},
          StoredRun{&in[from.Offset(c + to.gap)], 1, 1, 2, from.Count(c + to.gap)},
          ItemSink{&out[to.Offset(c)]});
  }
}

// The runs in s.runs (bounds in s.bounds) merged pairwise, the last merge into `out`.
void MergeDown(ShellSortScratch::Runs& s, Item* out) {
  while (s.bounds.size() > 3) {
    s.mergedBounds.clear();
    std::size_t k = 0;
    for (; k + 2 < s.bounds.size(); k += 2) {
      Merge(PlacedRun{&s.runs[s.bounds[k]], s.bounds[k + 1] - s.bounds[k]},
            PlacedRun{&s.runs[s.bounds[k + 1]], s.bounds[k + 2] - s.bounds[k + 1]},
            PlacedSink{&s.merged[s.bounds[k]]});
      s.mergedBounds.push_back(s.bounds[k]);
    }
    if (k + 1 < s.bounds.size()) {  // an odd run out, copied as it is
      CopyRun(PlacedRun{&s.runs[s.bounds[k]], s.bounds[k + 1] - s.bounds[k]},
              PlacedSink{&s.merged[s.bounds[k]]});
      s.mergedBounds.push_back(s.bounds[k]);
    }
    s.mergedBounds.push_back(s.bounds.back());
    std::swap(s.runs, s.merged);
    std::swap(s.bounds, s.mergedBounds);
  }
  const PlacedRun first{s.runs.data(), s.bounds[1]};
  if (s.bounds.size() == 3) {
    Merge(first, PlacedRun{&s.runs[s.bounds[1]], s.bounds[2] - s.bounds[1]}, ItemSink{out});
  } else {
    CopyRun(first, ItemSink{out});
  }
}

// A class whose runs are single entries is often nearly in order: it is first sorted by
// insertion, allowed this many exchanges an entry (about what merging entry by entry costs a
// class of a few hundred), then merged if that was not enough.
constexpr std::size_t kInsertionBudget = 8;

// After gap h = 2g + 1 (g > 1): the places j, j + h, j + 2h, ... of class c of gap g lie in
// stored class (c + jg) mod h, g apart: h runs (fewer in a short class), merged pairwise.
void OddPass(const std::vector<Item>& in, const Layout& from, std::vector<Item>& out,
             const Layout& to, ShellSortScratch::Runs& s, std::size_t c0, std::size_t c1) {
  const std::size_t h = from.gap, g = to.gap;
  for (std::size_t c = c0; c < c1; ++c) {
    const std::size_t count = to.Count(c);
    if (count <= h) {  // every entry a run of its own
      Item* cls = &out[to.Offset(c)];
      for (std::size_t q = 0, slot = c; q < count; ++q, slot += g) {
        cls[q] = in[from.Offset(slot % h) + slot / h];
      }
      if (InsertionSort(cls, count, kInsertionBudget * count)) continue;
    }
    auto run = [&](std::size_t j) {
      const std::size_t slot = c + j * g;
      return StoredRun{&in[from.Offset(slot % h) + slot / h], g, j, h, (count - 1 - j) / h + 1};
    };
    s.runs.resize(count);
    s.merged.resize(count);
    s.bounds.clear();
    std::size_t at = 0;
    const std::size_t runs = std::min(h, count);
    for (std::size_t j = 0; j < runs; j += 2) {  // the first merges read the stored classes
      s.bounds.push_back(at);
      const StoredRun a = run(j);
      if (j + 1 < runs) {
        const StoredRun b = run(j + 1);
        Merge(a, b, PlacedSink{&s.runs[at]});
        at += a.count + b.count;
      } else {
        CopyRun(a, PlacedSink{&s.runs[at]});
        at += a.count;
      }
    }
    s.bounds.push_back(at);
    MergeDown(s, &out[to.Offset(c)]);
  }
}

// Items of the last pass marked with the run they come from: a bit of the slot half that no
// slot uses.
constexpr uint64_t kSecondRun = uint64_t{1} << 31;
static_assert(kMaxAtoms < kSecondRun);

struct MarkedSink {
  Item* base;
  void Put(std::size_t k, const Placed& p) const {
    base[k] = p.item | ((p.order & kSlotMask) % 3 == 1 ? kSecondRun : 0);
  }
};

// The last pass after gap 3: the three stored classes are the runs of places 0, 3, 6, ...;
// 1, 4, 7, ...; 2, 5, 8, ... of the whole table. The first two are merged into the tail of
// `out`, marked by run, so that their places can be counted again; merging that with the
// third from the front then never writes over an entry it has still to read.
void LastPassAfterThree(const std::vector<Item>& in, const Layout& from, std::vector<Item>& out) {
  const StoredRun a{&in[from.Offset(0)], 1, 0, 3, from.Count(0)};
  const StoredRun b{&in[from.Offset(1)], 1, 1, 3, from.Count(1)};
  const StoredRun c{&in[from.Offset(2)], 1, 2, 3, from.Count(2)};
  Item* ab = out.data() + c.count;
  Merge(a, b, MarkedSink{ab});
  const std::size_t abCount = a.count + b.count;
  std::size_t k = 0, fromA = 0, fromB = 0, fromC = 0;
  while (k < abCount && fromC < c.count) {
    const Item x = ab[k];
    const bool second = (x & kSecondRun) != 0;
    const uint64_t order = (x & kKeyMask) | (second ? 3 * fromB + 1 : 3 * fromA);
    const Placed y = c.At(fromC);
    const bool takeX = order < y.order;
    out[k + fromC] = takeX ? x & ~kSecondRun : y.item;
    k += static_cast<std::size_t>(takeX);
    fromA += static_cast<std::size_t>(takeX && !second);
    fromB += static_cast<std::size_t>(takeX && second);
    fromC += static_cast<std::size_t>(!takeX);
  }
  for (; k < abCount; ++k) ab[k] &= ~kSecondRun;  // already in place
  for (; fromC < c.count; ++fromC) out[k + fromC] = c.At(fromC).item;
}

// The insertion sort itself on the loaded depths, for a table with a depth that is no number.
void OrderByExchanges(const ShellSortScratch& s, int n, std::vector<int32_t>& from) {
  std::vector<float> depth(s.items.size() + 1);
  for (std::size_t i = 0; i < s.items.size(); ++i) depth[i + 1] = DepthOfKey(s.items[i]);
  ShellSortByDepth(
      n, [&](int i) { return depth[static_cast<std::size_t>(i)]; },
      [&](int k, int l) {
        std::swap(depth[static_cast<std::size_t>(k)], depth[static_cast<std::size_t>(l)]);
        std::swap(from[static_cast<std::size_t>(k)], from[static_cast<std::size_t>(l)]);
      });
}

// Bit k (k < count <= 64) set where entry `from[k]` is strictly nearer than `before[k]`: the
// keys' high halves compared, four at a time where the processor has SSE2.
uint64_t Nearer(const Item* from, const Item* before, std::ptrdiff_t count) {
  uint64_t bits = 0;
  std::ptrdiff_t k = 0;
#ifdef __SSE2__
  const __m128i flip = _mm_set1_epi32(INT32_MIN);  // unsigned order as signed order
  const auto highHalves = [&](const Item* p) {
    const __m128 low = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const __m128 high = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2)));
    return _mm_xor_si128(_mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1))),
                         flip);
  };
  for (; k + 4 <= count; k += 4) {
    const __m128i nearer = _mm_cmplt_epi32(highHalves(from + k), highHalves(before + k));
    bits |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(nearer))) << k;
  }
#endif
  for (; k < count; ++k) {
    bits |= static_cast<uint64_t>((from[k] & kKeyMask) < (before[k] & kKeyMask)) << k;
  }
  return bits;
}

// ShellSortByDepth itself on the items in slot order, each entry held while the ones it moves
// back past step up: on a table nearly in order, as after a rotation step, every pass is
// little more than a sweep. False when it would take more than `budget` moves (the items are
// part sorted then).
bool SortWithin(std::vector<Item>& items, int n, std::size_t budget) {
  bool within = true;
  ForEachShellGap(n, [&](int gapValue) {
    const auto gap = static_cast<std::ptrdiff_t>(gapValue);
    const auto end = static_cast<std::ptrdiff_t>(items.size());
    Item* const a = items.data();
    // Moves the entry at j back past every entry of its class that is strictly nearer.
    const auto insert = [&](std::ptrdiff_t j) {
      const Item held = a[j];
      std::ptrdiff_t k = j - gap;
      std::size_t moves = 0;
      for (; k >= 0 && (held & kKeyMask) < (a[k] & kKeyMask); k -= gap, ++moves) a[k + gap] = a[k];
      a[k + gap] = held;
      within = moves <= budget;
      budget -= within ? moves : 0;
    };
    if (gap < 8) {
      for (std::ptrdiff_t j = gap; j < end && within; ++j) {
        if ((a[j] & kKeyMask) < (a[j - gap] & kKeyMask)) insert(j);
      }
      return;
    }
    // Which entries of a stretch of at most `gap` (and 64) move is found for the whole stretch
    // first, without a branch an entry: an entry's move changes only entries of its class at
    // or before it, none that the stretch's later tests read.
    const std::ptrdiff_t stretch = std::min<std::ptrdiff_t>(gap, 64);
    for (std::ptrdiff_t j0 = gap; j0 < end && within; j0 += stretch) {
      const std::ptrdiff_t j1 = std::min(end, j0 + stretch);
      uint64_t movers = Nearer(a + j0, a + j0 - gap, j1 - j0);
      for (; movers != 0 && within; movers &= movers - 1) insert(j0 + std::countr_zero(movers));
    }
  });
  return within;
}

// Moves an entry may make in SortWithin before the merges take over: a rotation step of a
// few thousand atoms takes 3 to 7 an entry. A table of more entries than kDirectEntries
// goes to the merges at once: a step moves its entries farther (about 40 moves an entry at
// 110 592 atoms), and its passes stride beyond the cache.
constexpr std::size_t kMovesPerEntry = 16;
constexpr std::size_t kDirectEntries = 32768;

// The passes as merges of sorted runs, on the items in slot order.
void MergePasses(ShellSortScratch& s, int n) {
  const std::size_t slots = s.items.size();
  std::size_t previous = 0;  // the gap of the pass before; none before the first
  ForEachShellGap(n, [&](int gapValue) {
    const auto gap = static_cast<std::size_t>(gapValue);
    const Layout to(slots, gap);
    // The classes c0..c1 - 1 of this pass, with the runs of their half of the classes.
    auto classes = [&](std::size_t c0, std::size_t c1) {
      ShellSortScratch::Runs& runs = s.runs[c0 == 0 ? 0 : 1];
      if (previous == 0) {
        FirstPass(s.items, s.next, to, c0, c1);
      } else if (const Layout stored(slots, previous); previous == 2 * gap) {
        TwoRunPass(s.items, stored, s.next, to, c0, c1);
      } else {
        OddPass(s.items, stored, s.next, to, runs, c0, c1);
      }
    };
    if (previous == 3 && gap == 1) {
      LastPassAfterThree(s.items, Layout(slots, previous), s.next);
    } else if (slots >= s.splitFrom) {
      SplitOverTwo(gap, classes);
    } else {
      classes(0, gap);
    }
    std::swap(s.items, s.next);
    previous = gap;
  });
}

}  // namespace

int ShellSortPasses(int n) {
  if (n < 2) return 0;
  return static_cast<int>(std::trunc(std::log(static_cast<double>(n)) * 1.442695022 + 1e-5));
}

void OrderLoadedEntries(ShellSortScratch& s, int n, bool numbers, std::vector<int32_t>& from) {
  const std::size_t slots = s.items.size();
  from.resize(slots + 1);
  from[0] = 0;
  if (!numbers) {  // the insertion sort itself
    for (std::size_t i = 1; i <= slots; ++i) from[i] = static_cast<int32_t>(i);
    OrderByExchanges(s, n, from);
    return;
  }
  s.next.assign(s.items.begin(), s.items.end());
  if (slots <= kDirectEntries && SortWithin(s.next, n, kMovesPerEntry * slots)) {
    std::swap(s.items, s.next);
  } else {
    MergePasses(s, n);
  }
  // After the last pass (gap 1) the one class is the table in order; without a pass the
  // entries are in slot order.
  for (std::size_t i = 1; i <= slots; ++i) {
    from[i] = static_cast<int32_t>(s.items[i - 1] & kSlotMask);
  }
}

}  // namespace zire

// Depth order and picking (see depth.h).
#include "view/depth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/bond_lists.h"  // Bonds(): both lists
#include "model/model.h"       // Model().atomTable
#include "view/view.h"         // Frame, kPictureLeft, kPictureTop

namespace zire {

namespace {

// The Shell sort with halving gaps over slots 1..n: an entry moves back past every entry
// that lies strictly nearer, so entries of equal depth are never exchanged directly.
template <typename Depth, typename Exchange>
void ShellSortByDepth(int n, Depth depth, Exchange exchange) {
  const int passes = ShellSortPasses(n);
  int gap = n;
  for (int pass = 1; pass <= passes; ++pass) {
    gap /= 2;
    if (gap < 1) break;
    for (int j = 1; j <= n - gap; ++j) {
      for (int k = j; k >= 1; k -= gap) {
        const int l = k + gap;
        if (!(depth(l) > depth(k))) break;
        exchange(k, l);
      }
    }
  }
}

// One entry of the atom table, all fields together.
struct AtomEntry {
  int32_t order = 0;
  ViewPoint pos{};
  uint8_t element = 0;
  uint8_t shown = 0;
};

AtomEntry Take(const AtomTable& t, std::size_t i) {
  return {t.order[i], t.pos[i], t.element[i], t.shown[i]};
}

void Put(AtomTable& t, std::size_t i, const AtomEntry& e) {
  t.order[i] = e.order;
  t.pos[i] = e.pos;
  t.element[i] = e.element;
  t.shown[i] = e.shown;
}

// Entry i takes the entry that was at from[i], for i = 1..n, following each cycle once.
// `from` is used up (every slot ends as its own source).
void Permute(AtomTable& t, std::vector<int32_t>& from, int n) {
  for (std::size_t start = 1; start <= static_cast<std::size_t>(n); ++start) {
    if (static_cast<std::size_t>(from[start]) == start) continue;
    const AtomEntry held = Take(t, start);
    std::size_t i = start;
    while (static_cast<std::size_t>(from[i]) != start) {
      const auto source = static_cast<std::size_t>(from[i]);
      Put(t, i, Take(t, source));
      from[i] = static_cast<int32_t>(i);
      i = source;
    }
    Put(t, i, held);
    from[i] = static_cast<int32_t>(i);
  }
}

// Every atom number 1..n in both lists becomes the number its atom has now; others stay.
void RenumberBonds(const std::vector<int32_t>& newNumber, int n) {
  auto renumber = [&](int32_t& atom) {
    if (atom >= 1 && atom <= n) atom = newNumber[static_cast<std::size_t>(atom)];
  };
  BondState& bonds = Bonds();
  for (BondRecordList* list : {&bonds.bondList, &bonds.connectionList}) {
    for (BondRecord& b : *list) {
      renumber(b.atom1);
      renumber(b.atom2);
    }
  }
}

}  // namespace

int ShellSortPasses(int n) {
  if (n < 2) return 0;
  return static_cast<int>(std::trunc(std::log(static_cast<double>(n)) * 1.442695022 + 1e-5));
}

// The exchanges run on a compact copy of the depths with the atom numbers beside them; the
// table and the bond lists then move once, to the same final order and numbers that
// exchanging whole entries and renumbering at every exchange would give.
void SortAtomsByDepth() {
  AtomTable& t = Model().atomTable;
  const int n = t.count;
  if (n < 2) return;
  const auto slots = static_cast<std::size_t>(n) + 1;
  std::vector<float> depth(slots);
  std::vector<int32_t> from(slots);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    depth[i] = t.pos[i][0];
    from[i] = static_cast<int32_t>(i);
  }
  ShellSortByDepth(
      n, [&](int i) { return depth[static_cast<std::size_t>(i)]; },
      [&](int k, int l) {
        std::swap(depth[static_cast<std::size_t>(k)], depth[static_cast<std::size_t>(l)]);
        std::swap(from[static_cast<std::size_t>(k)], from[static_cast<std::size_t>(l)]);
      });
  std::vector<int32_t> newNumber(slots);
  bool moved = false;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    newNumber[static_cast<std::size_t>(from[i])] = static_cast<int32_t>(i);
    moved = moved || static_cast<std::size_t>(from[i]) != i;
  }
  if (!moved) return;
  Permute(t, from, n);
  RenumberBonds(newNumber, n);
}

void SortCornersByDepth() {
  auto& corners = Frame().corners;
  ShellSortByDepth(
      8, [&](int k) { return corners[static_cast<std::size_t>(k)].pos[0]; },
      [&](int k, int l) {
        std::swap(corners[static_cast<std::size_t>(k)], corners[static_cast<std::size_t>(l)]);
      });
}

int NearestAtom(const std::vector<ProjectedAtom>& drawn, int x, int y, ProjectedAtom* at) {
  const AtomTable& t = Model().atomTable;
  const int px = x - kPictureLeft;
  const int py = y - kPictureTop;
  double best = 1000.0;
  int result = 0;
  for (const ProjectedAtom& a : drawn) {
    if (!a.visible || a.index < 1 || a.index > t.count) continue;
    if (t.shown[static_cast<std::size_t>(a.index)] != 1) continue;
    const double dx = px - a.X;
    const double dy = py - a.Y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= best) {  // of equal distances the later, nearer atom wins
      best = d;
      result = a.index;
      if (at) *at = a;
    }
  }
  return result;
}

}  // namespace zire

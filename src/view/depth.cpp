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
#include "view/shell_sort.h"   // ShellSortOrder, ShellSortScratch, ShellSortByDepth
#include "view/view.h"         // Frame, kPictureLeft, kPictureTop

namespace zire {

namespace {

// Slot i of a field of the table takes what slot from[i] held, for i = 1..n, gathered into
// `spare`, which then changes places with the field: independent reads, unlike following the
// cycles of the permutation, which waits for every read. Slots past n stay as they are.
template <class T>
void Gather(std::vector<T>& field, const std::vector<int32_t>& from, std::vector<T>& spare) {
  const std::size_t n = from.size() - 1;
  spare.resize(field.size());
  spare[0] = field[0];
  for (std::size_t i = 1; i <= n; ++i) spare[i] = field[static_cast<std::size_t>(from[i])];
  std::copy(field.begin() + static_cast<std::ptrdiff_t>(n) + 1, field.end(),
            spare.begin() + static_cast<std::ptrdiff_t>(n) + 1);
  std::swap(field, spare);
}

// Every atom number 1..n in both lists becomes the number its atom has now; others stay.
void RenumberBonds(const std::vector<int32_t>& newNumber, int n) {
  auto renumber = [&](int32_t& atom) {
    // 1..n as one unsigned comparison
    if (static_cast<uint32_t>(atom) - 1u < static_cast<uint32_t>(n)) {
      atom = newNumber[static_cast<std::size_t>(atom)];
    }
  };
  BondState& bonds = Bonds();
  for (BondRecordList* list : {&bonds.bondList, &bonds.connectionList}) {
    for (BondRecord& b : *list) {
      renumber(b.atom1);
      renumber(b.atom2);
    }
  }
}

bool HasBonds() {
  const BondState& bonds = Bonds();
  return !bonds.bondList.empty() || !bonds.connectionList.empty();
}

// The memory of the sort, kept from one sort to the next: a rotation step of a large table
// finds it ready instead of asking the system for fresh pages.
struct SortMemory {
  ShellSortScratch order;
  std::vector<int32_t> from, newNumber;
  AtomTable spare;  // the fields' other buffers
};

SortMemory& Memory() {
  static SortMemory memory;
  return memory;
}

}  // namespace

// The order is found on compact keys of the depths; the table and the bond lists then move
// once, to the same final order and numbers that exchanging whole entries and renumbering at
// every exchange would give.
void SortAtomsByDepth() {
  AtomTable& t = Model().atomTable;
  const int n = t.count;
  if (n < 2) return;
  SortMemory& m = Memory();
  ShellSortOrder(
      n, [&t](int i) { return t.pos[static_cast<std::size_t>(i)][0]; }, m.order, m.from);
  bool moved = false;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n) && !moved; ++i) {
    moved = static_cast<std::size_t>(m.from[i]) != i;
  }
  if (!moved) return;
  if (HasBonds()) {
    m.newNumber.resize(m.from.size());
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
      m.newNumber[static_cast<std::size_t>(m.from[i])] = static_cast<int32_t>(i);
    }
    RenumberBonds(m.newNumber, n);
  }
  Gather(t.pos, m.from, m.spare.pos);
  Gather(t.order, m.from, m.spare.order);
  Gather(t.element, m.from, m.spare.element);
  Gather(t.shown, m.from, m.spare.shown);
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

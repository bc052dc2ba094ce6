// Depth order and picking (see depth.h).
#include "view/depth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "device/bit_cast.h"   // BitCast
#include "model/bond_lists.h"  // Bonds(): both lists
#include "model/model.h"       // Model().atomTable
#include "view/shell_sort.h"   // ShellSortOrder, ShellSortScratch, ShellSortByDepth
#include "view/view.h"         // Frame, kPictureLeft, kPictureTop

namespace zire {

namespace {

uint32_t Low(uint64_t v) {
  return static_cast<uint32_t>(v);
}

// Slot i of one column of the table takes the value slot from[i] held, for i = 1..n: all
// values are read into `held` (one a slot) first, then written. Independent reads, unlike
// following the cycles of the permutation, which waits for every read.
template <typename Read, typename Write>
void MoveColumn(const std::vector<int32_t>& from, std::vector<uint64_t>& held, Read read,
                Write write) {
  const std::size_t n = from.size() - 1;
  for (std::size_t i = 1; i <= n; ++i) held[i - 1] = read(static_cast<std::size_t>(from[i]));
  for (std::size_t i = 1; i <= n; ++i) write(i, held[i - 1]);
}

// Every entry of the table goes to its new slot, a column at a time.
void MoveEntries(AtomTable& t, const std::vector<int32_t>& from, std::vector<uint64_t>& held) {
  held.resize(from.size() - 1);
  MoveColumn(
      from, held, [&](std::size_t s) { return BitCast<uint32_t>(t.order[s]); },
      [&](std::size_t i, uint64_t v) { t.order[i] = BitCast<int32_t>(Low(v)); });
  for (std::size_t k = 0; k < 3; ++k) {
    MoveColumn(
        from, held, [&](std::size_t s) { return BitCast<uint32_t>(t.pos[s][k]); },
        [&](std::size_t i, uint64_t v) { t.pos[i][k] = BitCast<float>(Low(v)); });
  }
  for (std::vector<uint8_t>* bytes : {&t.element, &t.shown}) {
    std::vector<uint8_t>& b = *bytes;
    MoveColumn(
        from, held, [&](std::size_t s) { return b[s]; },
        [&](std::size_t i, uint64_t v) { b[i] = static_cast<uint8_t>(v); });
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

bool HasBonds() {
  const BondState& bonds = Bonds();
  return !bonds.bondList.empty() || !bonds.connectionList.empty();
}

// The memory of the sort, kept from one sort to the next: a rotation step of a large table
// finds it ready instead of asking the system for fresh pages.
struct SortMemory {
  ShellSortScratch order;
  std::vector<int32_t> from, newNumber;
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
  MoveEntries(t, m.from, m.order.next);  // the sort's second buffer is free now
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

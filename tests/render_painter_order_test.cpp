// The painter's order of the bonds: each record once, at the first of its two atoms in the
// table, the records of an atom in list order (the bond list, then the connections), records
// naming atoms outside the table left out; hidden bonds leave only new records due.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "model/bond_lists.h"
#include "model/model.h"
#include "render/painter_order.h"
#include "view_fixture.h"

namespace zire {
namespace {

class PainterOrderTest : public test::ViewTest {};

// What a pass asks for: an atom as its number, a record as its address.
struct LoggedSteps {
  std::vector<const void*> calls;
  std::vector<int> atoms;
  void edge(std::size_t, std::size_t) {}
  int atom(std::size_t i) {
    atoms.push_back(static_cast<int>(i));
    calls.push_back(nullptr);
    return 1;
  }
  void bond(BondRecord& b, bool, int, int) { calls.push_back(&b); }
};

// The order by its definition: after atom i, every record still due whose atoms are both in
// the table and whose lower number is i, the bond list first, each list front to back.
std::vector<const void*> Expected(int count) {
  std::vector<const void*> calls;
  BondState& bonds = Bonds();
  for (int i = 1; i <= count; ++i) {
    calls.push_back(nullptr);
    for (BondRecordList* list : {&bonds.bondList, &bonds.connectionList}) {
      for (BondRecord& b : *list) {
        const int low = std::min(b.atom1, b.atom2), high = std::max(b.atom1, b.atom2);
        if (low == i && high <= count && b.toDraw == 1) calls.push_back(&b);
      }
    }
  }
  return calls;
}

TEST_F(PainterOrderTest, EachRecordComesOnceAtItsFirstAtomInListOrder) {
  SetCell(20, 20, 20, 90, 90, 90);
  std::vector<GenAtom> atoms;
  for (int k = 0; k < 7; ++k) atoms.push_back(Atom(0.1f * static_cast<float>(k), 0.5f, 0.5f));
  SetAtoms(atoms);
  BuildAtomTable();
  const int count = Model().atomTable.count;
  ASSERT_EQ(count, 7);
  // Records of one atom spread over both lists, both directions, an atom with itself, a
  // record twice, and numbers outside the table (0, count + 1, negative).
  const int pairs[][2] = {{3, 1}, {1, 2}, {5, 5}, {2, 7},  {1, 3}, {0, 4}, {4, 8},
                          {6, 2}, {7, 6}, {1, 2}, {-3, 2}, {4, 1}, {2, 3}};
  for (std::size_t k = 0; k < std::size(pairs); ++k) {
    if (k % 3 == 1) {
      AddConnection(pairs[k][0], pairs[k][1], 9);
    } else {
      AddBond(pairs[k][0], pairs[k][1]);
    }
  }
  const std::vector<const void*> want = Expected(count);
  LoggedSteps steps;
  PaintStepsInDepthOrder(steps);
  EXPECT_EQ(steps.calls, want);
  EXPECT_EQ(steps.atoms, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  for (const BondRecordList* list : {&Bonds().bondList, &Bonds().connectionList}) {
    for (const BondRecord& b : *list) {  // drawn ones are marked; the others stay due
      const bool drawn = std::min(b.atom1, b.atom2) >= 1 && std::max(b.atom1, b.atom2) <= count;
      EXPECT_EQ(b.toDraw, drawn ? 0 : 1) << b.atom1 << "-" << b.atom2;
    }
  }

  // Hidden: nothing is made due again, so only a record added since is drawn.
  Bonds().bondsHidden = true;
  AddConnection(2, 6, 9);
  const std::vector<const void*> hidden = Expected(count);
  ASSERT_EQ(hidden.size(), 8u);  // the seven atoms and the new record
  LoggedSteps again;
  PaintStepsInDepthOrder(again);
  EXPECT_EQ(again.calls, hidden);
}

}  // namespace
}  // namespace zire

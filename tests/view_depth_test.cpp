// Depth order and picking: the Shell sort's passes and exact final order (against the sort
// that exchanges whole entries and renumbers the bonds at every exchange), the corners,
// picking the nearest shown atom, and the info field.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "render/redraw.h"  // Redraw
#include "tools/pick.h"     // PickAtom
#include "ui/panels.h"
#include "view_fixture.h"

namespace zire {
namespace {

using ViewDepthTest = test::ViewTest;

// The depth order as written out: whole entries exchanged, every bond record renumbered at
// every exchange.
struct Entry {
  float depth;
  std::string label;
};
struct Reference {
  std::vector<Entry> atoms;  // slot 0 unused
  std::vector<std::pair<int, int>> bonds;
  void Sort() {
    const int n = static_cast<int>(atoms.size()) - 1;
    if (n < 2) return;
    int gap = n;
    for (int pass = 1; pass <= ShellSortPasses(n); ++pass) {
      gap /= 2;
      for (int j = 1; j <= n - gap; ++j) {
        int k = j;
        while (k >= 1) {
          const int l = k + gap;
          if (!(atoms[static_cast<size_t>(l)].depth > atoms[static_cast<size_t>(k)].depth)) break;
          std::swap(atoms[static_cast<size_t>(k)], atoms[static_cast<size_t>(l)]);
          for (auto& [a1, a2] : bonds) {
            if (a1 == k) {
              a1 = l;
            } else if (a1 == l) {
              a1 = k;
            }
            if (a2 == k) {
              a2 = l;
            } else if (a2 == l) {
              a2 = k;
            }
          }
          k -= gap;
        }
      }
    }
  }
};

// Atoms with these depths (p1), labelled by their first place; the generated atom of place i
// has x = i.
void SetDepths(const std::vector<float>& depths) {
  AtomTable& t = Model().atomTable;
  ResizeAtomTable(t, static_cast<int32_t>(depths.size()));
  GenAtomList& atoms = Model().genAtoms;
  atoms.clear();
  for (size_t i = 1; i <= depths.size(); ++i) {
    atoms.push_back(GenAtom{0, static_cast<float>(i), 0, 0, std::to_string(i), 1, 0});
    t.pos[i] = {depths[i - 1], static_cast<float>(i), 0};
    t.element[i] = static_cast<uint8_t>(i % 100 + 1);
    t.shown[i] = static_cast<uint8_t>(i % 3 != 0);
    t.order[i] = static_cast<int32_t>(i);
  }
}

std::vector<std::string> Labels() {
  const AtomTable& t = Model().atomTable;
  std::vector<std::string> labels;
  for (int i = 1; i <= t.count; ++i) labels.push_back(AtomLabel(i));
  return labels;
}

TEST_F(ViewDepthTest, PassCountIsTheWholePartOfLogTwo) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0},    {2, 1},     {3, 1},     {5, 2},
                                       {8, 3}, {1023, 9}, {1024, 10}, {2222, 11}, {4096, 12}};
  for (auto [n, passes] : cases) EXPECT_EQ(ShellSortPasses(n), passes) << n;
}

TEST_F(ViewDepthTest, EqualDepthsAreNeverExchangedDirectly) {
  // Gap 2 moves the far atom 3 past atom 1; atoms 1 and 2 (equal depth) end up reversed,
  // atom 4 (equal too) stays behind them.
  SetDepths({0, 0, 1, 0});
  SortAtomsByDepth();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"3", "2", "1", "4"}));
  SetDepths({2, 2, 2, 2, 2});
  SortAtomsByDepth();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(ViewDepthTest, WholeEntriesMoveAndBondsFollowTheirAtoms) {
  SetDepths({1, 2, 3, 4, 5, 6, 7, 8});
  AddBond(3, 7);
  AddConnection(1, 8, 12);  // these two trade places
  AddConnection(2, 0, 12);  // a number outside the table stays what it is
  AddBond(9, 5);
  SortAtomsByDepth();
  const AtomTable& t = Model().atomTable;
  EXPECT_EQ(Labels(), (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1"}));
  for (size_t i = 1; i <= 8; ++i) {
    const size_t was = static_cast<size_t>(std::stoi(AtomLabel(static_cast<int>(i))));
    EXPECT_EQ(t.order[i], static_cast<int16_t>(was));
    EXPECT_EQ(t.pos[i][0], static_cast<float>(was));
    EXPECT_EQ(t.pos[i][1], static_cast<float>(was));
    EXPECT_EQ(AtomFractional(static_cast<int>(i)).x, static_cast<float>(was));
    EXPECT_EQ(t.element[i], was % 100 + 1);
    EXPECT_EQ(t.shown[i], was % 3 != 0);
  }
  const BondState& b = Bonds();
  EXPECT_EQ(b.bondList[1].atom1, 6);  // 3-7 joins the same atoms, now 6 and 2
  EXPECT_EQ(b.bondList[1].atom2, 2);
  EXPECT_EQ(b.bondList[0].atom1, 9);
  EXPECT_EQ(b.bondList[0].atom2, 4);
  EXPECT_EQ(b.connectionList[1].atom1, 8);  // 1-8 joins them with the numbers exchanged
  EXPECT_EQ(b.connectionList[1].atom2, 1);
  EXPECT_EQ(b.connectionList[0].atom1, 7);
  EXPECT_EQ(b.connectionList[0].atom2, 0);
}

TEST_F(ViewDepthTest, SortGivesTheOrderAndNumbersOfExchangeByExchangeRenumbering) {
  std::mt19937 random(7);
  for (int n : {2, 3, 5, 8, 17, 100, 333, 2222}) {
    SCOPED_TRACE(n);
    std::uniform_int_distribution<int> depth(0, n / 3 + 1);  // many ties
    std::uniform_int_distribution<int> atom(0, n + 1);       // a few out of range
    std::vector<float> depths;
    Reference ref;
    ref.atoms.push_back({0, ""});
    for (int i = 1; i <= n; ++i) {
      depths.push_back(static_cast<float>(depth(random)) * 0.5f);
      ref.atoms.push_back({depths.back(), std::to_string(i)});
    }
    SetDepths(depths);
    ResetBonds();
    for (int k = 0; k < 3 * n; ++k) {
      const int a1 = atom(random), a2 = atom(random);
      if (k % 4 == 0) {
        AddConnection(a1, a2, 3);
      } else {
        AddBond(a1, a2);
      }
    }
    // The reference walks BondList then ConnectionList; renumbering is per record anyway.
    for (const BondRecord& r : Bonds().bondList) ref.bonds.emplace_back(r.atom1, r.atom2);
    for (const BondRecord& r : Bonds().connectionList) ref.bonds.emplace_back(r.atom1, r.atom2);
    ref.Sort();
    SortAtomsByDepth();
    std::vector<std::string> want;
    for (size_t i = 1; i < ref.atoms.size(); ++i) want.push_back(ref.atoms[i].label);
    ASSERT_EQ(Labels(), want);
    size_t k = 0;
    for (const BondRecord& r : Bonds().bondList)
      EXPECT_EQ((std::pair<int, int>(r.atom1, r.atom2)), ref.bonds[k++]);
    for (const BondRecord& r : Bonds().connectionList)
      EXPECT_EQ((std::pair<int, int>(r.atom1, r.atom2)), ref.bonds[k++]);
  }
}

TEST_F(ViewDepthTest, LabelsAndFractionsStayWithTheirAtomsThroughTurnsAndSorts) {
  // Every generated atom has its own element (which the table moves with the entry), label and
  // fractional position; after every turn and sort, slot i still names the same atom.
  SetCell(12, 9, 15, 80, 95, 110);
  std::vector<GenAtom> atoms;
  auto frac = [](int k, int step) { return static_cast<float>(k * step % 101) / 101.0f; };
  for (int k = 1; k <= 100; ++k) {
    atoms.push_back(GenAtom{k, frac(k, 1), frac(k, 37), frac(k, 61), "A" + std::to_string(k),
                            static_cast<uint8_t>(k), 0});
  }
  Model().genAtoms = atoms;
  Model().atomTable.built = false;
  const struct {
    int code, sense;
  } steps[] = {{kRebuild, 0},
               {kRotateVertical, kTurnNegative},
               {kRotateHorizontal, kTurnPositive},
               {kRotateDepth, kTurnPositive},
               {kRotateVertical, kTurnPositive}};
  for (const auto& step : steps) {
    Redraw(step.code, 0, step.sense);
    const AtomTable& t = Model().atomTable;
    ASSERT_EQ(t.count, 100);
    for (int i = 1; i <= t.count; ++i) {
      const int k = t.element[static_cast<size_t>(i)];
      EXPECT_EQ(AtomLabel(i), "A" + std::to_string(k)) << step.code << " " << i;
      const Fractional f = AtomFractional(i);
      EXPECT_EQ(f.x, frac(k, 1));
      EXPECT_EQ(f.y, frac(k, 37));
      EXPECT_EQ(f.z, frac(k, 61));
    }
  }
  EXPECT_EQ(AtomLabel(0), "");  // outside the table: no atom
  EXPECT_EQ(AtomLabel(101), "");
  EXPECT_EQ(AtomFractional(101).y, 0.0f);
}

TEST_F(ViewDepthTest, EmptyAndSingleTablesStayAsTheyAre) {
  SetDepths({});
  SortAtomsByDepth();
  EXPECT_TRUE(Labels().empty());
  SetDepths({3});
  AddBond(1, 1);
  SortAtomsByDepth();
  EXPECT_EQ(Labels(), std::vector<std::string>{"1"});
  EXPECT_EQ(Bonds().bondList[0].atom2, 1);
}

TEST_F(ViewDepthTest, CornersSortFarthestFirstWithTheirNumbers) {
  const float depths[9] = {0, -3, 5, 1, 5, -7, 2, 0, 9};
  for (size_t k = 1; k <= 8; ++k)
    Frame().corners[k] = CellCorner{{depths[k], float(k), 0}, static_cast<int>(k)};
  SortCornersByDepth();
  const int want[9] = {0, 8, 2, 4, 6, 3, 7, 1, 5};  // 5 before 5 as the exchanges leave them
  for (size_t k = 1; k <= 8; ++k) {
    const CellCorner& c = Frame().corners[k];
    EXPECT_EQ(c.number, want[k]) << k;
    EXPECT_EQ(c.pos[1], static_cast<float>(c.number));  // position travels with the number
    if (k > 1) {
      EXPECT_LE(c.pos[0], Frame().corners[k - 1].pos[0]);
    }
  }
}

// Picking reads the projected atoms of the last drawing.
class PickTest : public test::ViewTest {
 protected:
  // Atoms at picture-area points; the list runs from the farthest to the nearest.
  void Draw(const std::vector<std::pair<float, float>>& points, float zoom = 1) {
    SetCell(20, 20, 20, 90, 90, 90);
    std::vector<GenAtom> atoms;
    float depth = 0.1f;
    for (auto [x, y] : points) {
      // p2 = (y - 0.5) * 20, p3 = (z - 0.5) * 20: one unit a pixel at zoom 1.
      atoms.push_back(Atom(depth, 0.5f + (x - 276) / 20, 0.5f + (194 - y) / 20));
      depth += 0.0001f;  // each later atom a little nearer (x grows towards the viewer)
    }
    SetAtoms(atoms);
    View().Zoom = zoom;
    Redraw(9, 0, 0);
  }
  static MouseResult Pointer() { return GetMouse(); }
};

TEST_F(PickTest, NearestShownAtomWinsAndThePointerJumpsOntoIt) {
  Draw({{100, 100}, {200, 150}, {300, 300}});
  EXPECT_EQ(PickAtom(76 + 190, 56 + 140), 2);
  EXPECT_EQ(Pointer().x, 76 + 200);
  EXPECT_EQ(Pointer().y, 56 + 150);
  EXPECT_EQ(PickAtom(76 + 100, 56 + 100), 1);
  EXPECT_EQ(Pointer().x, 76 + 100);
  EXPECT_EQ(PickAtom(76 + 290, 56 + 310), 3);
  EXPECT_EQ(Graphics().vpTop, 25);  // the structure window is selected afterwards
  EXPECT_EQ(Graphics().vpBottom, 479);
}

TEST_F(PickTest, OfTwoAtomsAtTheSamePixelTheNearerOneIsPicked) {
  Draw({{150, 150}, {150, 150}, {400, 150}});
  const AtomTable& t = Model().atomTable;
  ASSERT_GT(t.pos[1][0], t.pos[2][0]);  // atom 2 is nearer and drawn later
  EXPECT_EQ(PickAtom(76 + 150, 56 + 150), 2);
  // Equal distances left and right of the pointer: the later, nearer atom too.
  EXPECT_EQ(PickAtom(76 + 275, 56 + 150), 3);
}

TEST_F(PickTest, ClippedAtomsAreNeverPicked) {
  Draw({{100, 100}, {300, 300}});
  Model().atomTable.shown[2] = 0;
  EXPECT_EQ(PickAtom(76 + 300, 56 + 300), 1);  // the only atom under the pointer is clipped
  Model().atomTable.shown[1] = 0;
  MoveMouse(50, 60);
  EXPECT_EQ(PickAtom(76 + 300, 56 + 300), 0);
  EXPECT_EQ(Pointer().x, 50);  // the pointer stays where it is
  EXPECT_EQ(Pointer().y, 60);
}

TEST_F(PickTest, AnyShownAtomWithinAThousandPixelsIsFound) {
  Draw({{400, 300}});
  // 300 pixels to the left of the only atom: still picked, and the pointer jumps onto it.
  EXPECT_EQ(PickAtom(76 + 100, 56 + 300), 1);
  EXPECT_EQ(Pointer().x, 76 + 400);
  EXPECT_EQ(Pointer().y, 56 + 300);
}

TEST_F(PickTest, AtomsBeyondAThousandPixelsOrBehindTheEyeAreNotPicked) {
  Draw({{276, 194}});
  EXPECT_EQ(PickAtom(76 + 276 + 1001, 56 + 194), 0);
  EXPECT_EQ(PickAtom(76 + 276 + 1000, 56 + 194), 1);
  // Perspective with the atom behind the eye: it is neither drawn nor picked.
  View().PerspectiveOn = true;
  CurrentSettings().PerspectiveFactor = -1;  // m + p1 = -45 + 8: behind the eye
  Redraw(0, 0, 0);
  EXPECT_FALSE(ProjectedAtoms()[0].visible);
  EXPECT_EQ(PickAtom(76 + 276, 56 + 194), 0);
}

TEST_F(PickTest, StereoPicksThePositionsOfTheLeftHandPicture) {
  Draw({{276, 194}});
  View().StereoOn = true;
  View().StereoZoom = 1;
  Redraw(0, 0, 0);
  ASSERT_EQ(ProjectedAtoms().size(), 1u);
  EXPECT_EQ(ProjectedAtoms()[0].X, 276 - 130);
  EXPECT_EQ(PickAtom(76 + 276 - 130, 56 + 194), 1);
  EXPECT_EQ(Pointer().x, 76 + 146);
}

TEST_F(ViewDepthTest, AtomInfoShowsLabelElementAndFractionalCoordinates) {
  SetCell(10, 10, 10, 90, 90, 90);
  SetElement(14, 3, 1);
  SetAtoms({Atom(0.25f, 0.5f, 1.0f, 14, "Si1")});
  BuildAtomTable();
  ResetGraphics();
  const int64_t before = MonotonicMs();
  ShowAtomInfo(1);
  EXPECT_GE(MonotonicMs() - before, 1000);
  const std::vector<uint8_t> shown(Graphics().pixels.begin(), Graphics().pixels.end());
  // The same field drawn from the texts as they must read.
  ResetGraphics();
  UseStructureWindow();
  DrawField(360, 0, 275, 20, 0, 7);
  ShadowText(370, 7, 3, "Si1");
  ShadowText(410, 7, 14, "14 ");
  ShadowText(440, 7, 7, "xyz: 0.250 0.500 1.000 ");
  const std::vector<uint8_t> want(Graphics().pixels.begin(), Graphics().pixels.end());
  EXPECT_TRUE(shown == want);
  EXPECT_GT(CountInBox(370, 32, 400, 40, 3), 10);  // the label in the element's colour

  ResetGraphics();
  ShowAtomInfo(0);  // nothing for no atom
  ShowAtomInfo(2);
  EXPECT_EQ(CountInBox(360, 25, 635, 45, 0), 276 * 21);
}

}  // namespace
}  // namespace zire

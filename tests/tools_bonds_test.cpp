// The bond lists: the search by fractional separation (tolerance, duplicates, hidden atoms,
// the metric it does not use), the records it makes, the prompt, hiding and emptying the
// lists, and the bonds menu and connect dialog driven by scripted clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/graphics.h"
#include "support/e2e_support.h"
#include "tools/bonds.h"
#include "tools/connect.h"
#include "tools_fixture.h"
#include "ui/panels.h"

namespace zire {
namespace {

using Pair = std::pair<int, int>;

class BondsTest : public test::ToolsTest {
 protected:
  // Every (atom1, atom2) of BondList, front to back.
  static std::vector<Pair> BondPairs() {
    std::vector<Pair> pairs;
    for (const BondRecord& b : Bonds().bondList) pairs.emplace_back(b.atom1, b.atom2);
    return pairs;
  }
  static std::multiset<Pair> BondSet() {
    std::vector<Pair> pairs = BondPairs();
    return {pairs.begin(), pairs.end()};
  }
  static void Build(const std::vector<GenAtom>& atoms) {
    SetAtoms(atoms);
    BuildAtomTable();
  }
  // Atoms on the points of a 3 x 3 x 3 grid of step 0.25 with small offsets, in a cell.
  static std::vector<GenAtom> Grid() {
    std::vector<GenAtom> atoms;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k, ++n) {
          const float wobble = 0.004f * static_cast<float>((n * 7) % 5);
          atoms.push_back(Atom(0.25f * static_cast<float>(i) + wobble,
                               0.25f * static_cast<float>(j), 0.25f * static_cast<float>(k)));
        }
      }
    }
    return atoms;
  }
};

TEST_F(BondsTest, SeparationIsFractionalWithoutTheMetric) {
  SetCell(5, 10, 20, 90, 90, 120);
  Build({Atom(0, 0, 0), Atom(0.3f, 0.4f, 0), Atom(0.3f, 0.4f, -1.2f), Atom(0.5f, 0, 0)});
  EXPECT_FLOAT_EQ(FractionalSeparation(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(FractionalSeparation(2, 1), 0.5f);
  EXPECT_FLOAT_EQ(FractionalSeparation(1, 3), 1.3f);
  EXPECT_EQ(FractionalSeparation(3, 3), 0.0f);
  // Along a (5 A) and along a, b together the same 0.5, whatever the cell's lengths.
  EXPECT_EQ(FractionalSeparation(1, 4), FractionalSeparation(1, 2));
}

TEST_F(BondsTest, ToleranceDecidesWhichPairsAreBonded) {
  SetCell(10, 10, 10, 90, 90, 90);
  // Separations along x in single precision: 1-2 and 2-3 are exactly 0.1f (0.2f is twice
  // 0.1f), 3-4 is 0.099999994f, one unit of the last place below.
  Build({Atom(0, 0, 0), Atom(0.1f, 0, 0), Atom(0.2f, 0, 0), Atom(0.3f, 0, 0)});
  ASSERT_EQ(FractionalSeparation(1, 2), 0.1f);
  ASSERT_NE(FractionalSeparation(3, 4), 0.1f);
  struct Case {
    float tolerance;
    std::multiset<Pair> bonds;
  } cases[] = {
      {0.0f, {{1, 2}, {2, 3}}},
      {1e-7f, {{1, 2}, {2, 3}, {3, 4}}},
      {0.05f, {{1, 2}, {2, 3}, {3, 4}}},
      {0.11f, {{1, 2}, {2, 3}, {3, 4}, {1, 3}, {2, 4}}},  // 0.2 lies 0.1 off
      {-1e-7f, {}},                                       // not even the reference pair
      {-0.05f, {}},
  };
  for (const Case& c : cases) {
    ResetBonds();
    const int added = AddBondsAtSeparation(FractionalSeparation(1, 2), c.tolerance);
    EXPECT_EQ(BondSet(), c.bonds) << c.tolerance;
    EXPECT_EQ(added, static_cast<int>(c.bonds.size()));
  }
}

TEST_F(BondsTest, RecordsGoToTheFrontSolidWidthTwoInTheBondColour) {
  SetCell(10, 10, 10, 90, 90, 90);
  CurrentSettings().BondColor = 11;
  Build({Atom(0, 0, 0), Atom(0.5f, 0, 0), Atom(1, 0, 0)});
  AddBondsAtSeparation(0.5f, 0.05f);
  // Pairs are searched i < j in order, each put at the front: the last found comes first.
  EXPECT_EQ(BondPairs(), (std::vector<Pair>{{2, 3}, {1, 2}}));
  for (const BondRecord& b : Bonds().bondList) {
    EXPECT_EQ(b.toDraw, 1);
    EXPECT_EQ(b.lineStyle, 0);
    EXPECT_EQ(b.color, 11);
    EXPECT_EQ(b.width, 2);
  }
}

TEST_F(BondsTest, ASecondSearchDoublesEveryRecordAndConnectionsStay) {
  SetCell(10, 10, 10, 90, 90, 90);
  Build({Atom(0, 0, 0), Atom(0.5f, 0, 0), Atom(1, 0, 0), Atom(0.5f, 0.5f, 0)});
  AddConnection(1, 4, 9);
  AddBondsAtSeparation(0.5f, 0.01f);
  const std::multiset<Pair> once = BondSet();
  ASSERT_EQ(once.size(), 3u);
  AddBondsAtSeparation(0.5f, 0.01f);
  std::multiset<Pair> twice = once;
  twice.insert(once.begin(), once.end());
  EXPECT_EQ(BondSet(), twice);
  EXPECT_EQ(Bonds().connectionList.size(), 1u);
}

TEST_F(BondsTest, ClippedAtomsTakePartInTheSearch) {
  SetCell(10, 10, 10, 90, 90, 90);
  Build({Atom(0, 0, 0), Atom(0.5f, 0, 0), Atom(1, 0, 0)});
  Model().atomTable.shown[2] = 0;
  Model().atomTable.shown[3] = 0;
  AddBondsAtSeparation(0.5f, 0.05f);
  EXPECT_EQ(BondSet(), (std::multiset<Pair>{{1, 2}, {2, 3}}));
}

TEST_F(BondsTest, InACubicCellTheSearchIsASearchInAngstrom) {
  // a = b = c and right angles: the pairs bonded are those whose distance in Angstrom is the
  // reference distance within t * a, the distances computed here from Cartesian points.
  const float a = 5.43f, t = 0.03f;
  SetCell(a, a, a, 90, 90, 90);
  Build(Grid());
  const AtomTable& table = Model().atomTable;
  auto angstrom = [&](int i, int j) {
    const Fractional p = AtomFractional(i), q = AtomFractional(j);
    double sum = 0;
    for (auto [u, v] : {std::pair{p.x, q.x}, {p.y, q.y}, {p.z, q.z}}) {
      const double d = (static_cast<double>(u) - v) * a;
      sum += d * d;
    }
    return std::sqrt(sum);
  };
  const double reference = angstrom(1, 2);
  std::multiset<Pair> expected;
  for (int i = 1; i < table.count; ++i) {
    for (int j = i + 1; j <= table.count; ++j) {
      const double off = std::fabs(angstrom(i, j) - reference);
      ASSERT_GT(std::fabs(off - t * a), 1e-4) << "a pair too near the edge of the window";
      if (off <= t * a) expected.insert({i, j});
    }
  }
  AddBondsAtSeparation(FractionalSeparation(1, 2), t);
  EXPECT_GT(expected.size(), 10u);
  EXPECT_EQ(BondSet(), expected);
}

TEST_F(BondsTest, InOtherCellsEqualFractionalSeparationsAreBondedAlike) {
  // a = 4, b = 8: (0.5, 0, 0) is 2 A away from the origin and (0, 0.5, 0) 4 A, yet both are
  // 0.5 in fractional units and both are bonded.
  SetCell(4, 8, 8, 90, 90, 90);
  Build({Atom(0, 0, 0), Atom(0.5f, 0, 0), Atom(0, 0.5f, 0)});
  AddBondsAtSeparation(FractionalSeparation(1, 2), 0);
  EXPECT_EQ(BondSet(), (std::multiset<Pair>{{1, 2}, {1, 3}}));
}

TEST_F(BondsTest, TolerancePromptNamesTheSeparationAndTheFixedDefault) {
  struct Case {
    float reference;
    const char* prompt;
  } cases[] = {
      {0.5f, "0.500 -> deviation (\x7Fl [0.05]): "},
      {0.70710677f, "0.707 -> deviation (\x7Fl [0.05]): "},
      {12.34567f, "12.346 -> deviation (\x7Fl [0.05]): "},
      {0, "0.000 -> deviation (\x7Fl [0.05]): "},
  };
  for (const Case& c : cases) EXPECT_EQ(TolerancePrompt(c.reference), c.prompt);
}

TEST_F(BondsTest, HidingAndShowingSetsToDrawAndKeepsTheLists) {
  AddBond(1, 2);
  AddBond(2, 3);
  AddConnection(1, 3, 5);
  Bonds().bondList.front().toDraw = 0;
  ToggleBondsShown();
  EXPECT_TRUE(Bonds().bondsHidden);
  EXPECT_EQ(BondsMenuLabel(3), "show bonds");
  for (const auto* list : {&Bonds().bondList, &Bonds().connectionList}) {
    for (const BondRecord& b : *list) EXPECT_EQ(b.toDraw, 0);
  }
  ToggleBondsShown();
  EXPECT_FALSE(Bonds().bondsHidden);
  EXPECT_EQ(BondsMenuLabel(3), "hide bonds");
  for (const auto* list : {&Bonds().bondList, &Bonds().connectionList}) {
    for (const BondRecord& b : *list) EXPECT_EQ(b.toDraw, 1);
  }
  EXPECT_EQ(BondPairs(), (std::vector<Pair>{{2, 3}, {1, 2}}));
  EXPECT_EQ(Bonds().connectionList.size(), 1u);
}

TEST_F(BondsTest, KillingEmptiesOneListAndLeavesTheHiddenFlag) {
  AddBond(1, 2);
  AddConnection(1, 3, 5);
  ToggleBondsShown();
  KillBonds();
  EXPECT_TRUE(Bonds().bondList.empty());
  EXPECT_EQ(Bonds().connectionList.size(), 1u);
  EXPECT_TRUE(Bonds().bondsHidden);
  AddBond(1, 2);
  KillConnections();
  EXPECT_TRUE(Bonds().connectionList.empty());
  EXPECT_EQ(Bonds().bondList.size(), 1u);
}

// --- the menu and the dialog, clicked -------------------------------------------------------

// Three atoms in a row 0.25 apart in a 10 A cube, drawn 50 pixels apart.
class BondsClickTest : public BondsTest {
 protected:
  void SetUp() override {
    BondsTest::SetUp();
    SetCell(10, 10, 10, 90, 90, 90);
    SetElement(6, 12, 1);
    SetAtoms({Atom(0.5f, 0.25f, 0.5f, 6, "C1"), Atom(0.5f, 0.5f, 0.5f, 6, "C2"),
              Atom(0.5f, 0.75f, 0.5f, 6, "C3")});
    Draw();
  }
  static std::string MenuItem(int item) {
    return "click 450 " + std::to_string(360 + 20 * item) + "\n";
  }
};

TEST_F(BondsClickTest, AddBondsFromTwoClickedAtomsWithTheDefaultTolerance) {
  const int c1 = AtomLabelled("C1"), c2 = AtomLabelled("C2"), c3 = AtomLabelled("C3");
  // The second click on the same atom is refused; Enter takes the default 0.05.
  Script(MenuItem(1) + ClickAtom(c1) + ClickAtom(c1, "right") + ClickAtom(c2) +
         "key Enter\nwait 0\n");
  BondsMenu();
  std::multiset<Pair> expected;
  for (auto [i, j] : {Pair{c1, c2}, Pair{c2, c3}})
    expected.insert({std::min(i, j), std::max(i, j)});
  EXPECT_EQ(BondSet(), expected);
  EXPECT_EQ(MouseHideCounter(), 0);
  EXPECT_FALSE(Saved().slots[1].full);
}

TEST_F(BondsClickTest, TypedToleranceWidensTheSearch) {
  const int c1 = AtomLabelled("C1"), c2 = AtomLabelled("C2");
  Script(MenuItem(1) + ClickAtom(c1) + ClickAtom(c2) + "type .25\nkey Enter\nwait 0\nwait 0\n" +
         "wait 0\nwait 0\n");
  BondsMenu();
  EXPECT_EQ(Bonds().bondList.size(), 3u);  // 0.25 and 0.5 apart both lie within 0.25 of 0.25
}

TEST_F(BondsClickTest, MenuItemsKillAndToggleAndARightClickDoesNothing) {
  AddBond(1, 2);
  Script(MenuItem(3) + MenuItem(2) + "click 450 380 right\n" + "key Enter\n");
  BondsMenu();
  EXPECT_TRUE(Bonds().bondsHidden);
  BondsMenu();
  EXPECT_TRUE(Bonds().bondList.empty());
  EXPECT_TRUE(Bonds().bondsHidden);
  AddBond(1, 2);
  BondsMenu();  // right click
  BondsMenu();  // Enter
  EXPECT_EQ(Bonds().bondList.size(), 1u);
  EXPECT_TRUE(Bonds().bondsHidden);
}

TEST_F(BondsClickTest, TheMenuShowsItsLabelsAndPutsTheScreenBack) {
  const std::vector<uint8_t> before(Graphics().pixels.begin(), Graphics().pixels.end());
  // A middle click waits again; the right click closes.
  Script("shot " + (dir.path / "menu.png").string() +
         "\nclick 450 380 middle\nclick 450 380 right\n");
  BondsMenu();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Graphics().pixels.begin()));
  test::Image menu;
  ASSERT_TRUE(test::ReadPng(dir.path / "menu.png", menu));
  // The labels centred between x 403 and 508 in colour 3, from screen row 376 on.
  for (int item = 1; item <= 3; ++item) {
    const std::string label = BondsMenuLabel(item);
    const int n = static_cast<int>(label.size());
    EXPECT_EQ(test::ReadText(menu, 404 + CentreOffset(403, 508, n, 8), 356 + 20 * item, n, 3),
              label);
  }
  EXPECT_EQ(BondsMenuLabel(3), "hide bonds");
}

TEST_F(BondsClickTest, ConnectDialogChoosesColourWidthAndStyle) {
  const int c1 = AtomLabelled("C1"), c3 = AtomLabelled("C3");
  // Colour cell 13 (x 215..230), width 4, style 2 (center line), then "okay".
  Script(ClickAtom(c3) + ClickAtom(c1) + "click 222 450\nclick 230 425\nclick 160 436\n" +
         "click 300 450\n");
  AddBond(1, 2);
  ConnectAtoms();
  ASSERT_EQ(Bonds().connectionList.size(), 1u);
  const BondRecord& b = Bonds().connectionList.front();
  EXPECT_EQ(b.atom1, c3);
  EXPECT_EQ(b.atom2, c1);
  EXPECT_EQ(b.color, 13);
  EXPECT_EQ(b.width, 4);
  EXPECT_EQ(b.lineStyle, 2);
  EXPECT_EQ(b.toDraw, 1);
  EXPECT_EQ(Bonds().bondList.size(), 1u);
  EXPECT_FALSE(Saved().slots[1].full);
}

TEST_F(BondsClickTest, ConnectClicksFollowTheDialogsRegions) {
  struct Case {
    int x, y;
    bool okay;
    ConnectStyle after;
  } cases[] = {
      {300, 450, true, {4, 0, 1}},  {271, 446, true, {4, 0, 1}},
      {270, 450, false, {4, 0, 1}},  // on the edge of "okay": nothing
      {21, 450, false, {0, 0, 1}},  {259, 457, false, {15, 0, 1}},
      {34, 450, false, {0, 0, 1}},  {35, 450, false, {1, 0, 1}},
      {50, 425, false, {4, 0, 1}},  {100, 425, false, {4, 0, 2}},
      {190, 420, false, {4, 0, 3}}, {206, 429, false, {4, 0, 4}},
      {75, 425, false, {4, 0, 1}},  // between two samples
      {50, 436, false, {4, 0, 1}},  {100, 432, false, {4, 1, 1}},
      {150, 440, false, {4, 2, 1}}, {259, 436, false, {4, 3, 1}},
      {100, 431, false, {4, 0, 1}}, {100, 445, false, {4, 0, 1}},
  };
  for (const Case& c : cases) {
    ConnectStyle style{4, 0, 1};
    EXPECT_EQ(ApplyConnectClick(style, c.x, c.y), c.okay) << c.x << " " << c.y;
    EXPECT_EQ(style.color, c.after.color) << c.x << " " << c.y;
    EXPECT_EQ(style.lineStyle, c.after.lineStyle) << c.x << " " << c.y;
    EXPECT_EQ(style.width, c.after.width) << c.x << " " << c.y;
  }
}

TEST_F(BondsClickTest, PreviewDrawsTheChosenWidthOnItsRows) {
  struct Case {
    int width;
    std::vector<int> rows;  // structure-window rows with the line
  } cases[] = {{1, {404}}, {2, {404, 405}}, {3, {403, 404, 405}}, {4, {402, 403, 404, 405, 406}}};
  for (const Case& c : cases) {
    DrawConnectPreview(ConnectStyle{10, 0, static_cast<uint8_t>(c.width)});
    for (int row = 399; row <= 410; ++row) {
      const bool drawn = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
      EXPECT_EQ(Pixel(300, row + 25) == 10, drawn) << c.width << " row " << row;
    }
  }
}

}  // namespace
}  // namespace zire

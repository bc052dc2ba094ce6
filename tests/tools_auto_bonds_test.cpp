// Automatic bonds by covalent radii against a plain count over every pair, written here with
// its own cell metric and the published radii (Cordero et al. 2008): rock salt and quartz as
// generated from their cell files, hidden atoms, a second run, and the two ends of the rule on
// atoms placed at chosen distances. The same counts through `--info --bonds auto`.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/bond_lists.h"
#include "model/covalent_radii.h"
#include "model_fixture.h"
#include "shell/open.h"
#include "support/test_support.h"
#include "tools/bonds.h"
#include "view/view.h"
#include "view_fixture.h"

namespace zire {
namespace {

using Pair = std::pair<int, int>;

// Cordero et al., Dalton Trans. 2008, 2832, Table 2.
const std::map<int, double> kRadius = {{6, 0.73}, {8, 0.66}, {11, 1.66}, {14, 1.11}, {17, 1.02}};

// The distance of two fractional points through the metric tensor of the current cell.
double Distance(const Fractional& p, const Fractional& q) {
  const CellParams& c = Model().cell;
  const double d[3] = {double(p.x) - q.x, double(p.y) - q.y, double(p.z) - q.z};
  const double len[3] = {c.a, c.b, c.c};
  const double deg = std::numbers::pi / 180;
  const double cosine[3][3] = {{1, std::cos(c.gamma * deg), std::cos(c.beta * deg)},
                               {std::cos(c.gamma * deg), 1, std::cos(c.alpha * deg)},
                               {std::cos(c.beta * deg), std::cos(c.alpha * deg), 1}};
  double square = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) square += d[i] * d[j] * len[i] * len[j] * cosine[i][j];
  }
  return std::sqrt(square);
}

// Every pair of shown atoms within 0.4 <= d <= r1 + r2 + 0.45.
std::set<Pair> EveryPairWithinTheRule() {
  const AtomTable& t = Model().atomTable;
  std::set<Pair> pairs;
  for (int i = 1; i <= t.count; ++i) {
    for (int j = i + 1; j <= t.count; ++j) {
      if (!t.shown[i] || !t.shown[j]) continue;
      const double d = Distance(AtomFractional(i), AtomFractional(j));
      if (d >= 0.4 && d <= kRadius.at(t.element[i]) + kRadius.at(t.element[j]) + 0.45) {
        pairs.emplace(i, j);
      }
    }
  }
  return pairs;
}

std::set<Pair> ListedPairs() {
  std::set<Pair> pairs;
  for (const BondRecord& b : Bonds().bondList) {
    EXPECT_TRUE(pairs.emplace(std::min(b.atom1, b.atom2), std::max(b.atom1, b.atom2)).second)
        << "twice: " << b.atom1 << "-" << b.atom2;
  }
  return pairs;
}

TEST(CovalentRadiusTest, PublishedValuesAndNoElement) {
  for (const auto& [element, radius] : kRadius) {
    EXPECT_NEAR(CovalentRadius(element).value_or(-1), radius, 1e-6) << element;
  }
  EXPECT_FALSE(CovalentRadius(0).has_value());
  EXPECT_FALSE(CovalentRadius(107).has_value());
}

class AutoBondsTest : public test::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    UseBundled("system/zq.sgr");
    UseBundled("system/zq.fft");
    UseBundled("CELL/NACL.CEL");
    UseBundled("CELL/QUARTZ.CEL");
  }
};

TEST_F(AutoBondsTest, RockSaltAndQuartzGiveEveryPairWithinTheRuleAndNoOther) {
  struct Case {
    const char* file;
    size_t bonds;  // rock salt: the 54 neighbour pairs of the 27 points (0, 1/2, 1)^3
  } cases[] = {{"NACL.CEL", 54}, {"QUARTZ.CEL", 0}};  // 0: the count alone decides
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ResetBonds();
    ASSERT_TRUE(OpenCellByName(c.file));
    BuildAtomTable();
    const std::set<Pair> expected = EveryPairWithinTheRule();
    if (c.bonds != 0) {
      EXPECT_EQ(expected.size(), c.bonds);
    }
    EXPECT_GT(expected.size(), 10u);
    EXPECT_EQ(AddBondsByCovalentRadii(), static_cast<int>(expected.size()));
    EXPECT_EQ(ListedPairs(), expected);
    for (const BondRecord& b : Bonds().bondList) {
      EXPECT_EQ(b.width, 2);
      EXPECT_EQ(b.color, CurrentSettings().BondColor);
    }
    // A second run finds every pair listed already.
    EXPECT_EQ(AddBondsByCovalentRadii(), 0);

    // Hidden atoms (clipped) take no part.
    ResetBonds();
    AtomTable& t = Model().atomTable;
    for (int i = 1; i <= t.count; i += 3) t.shown[static_cast<size_t>(i)] = 0;
    const std::set<Pair> shownOnly = EveryPairWithinTheRule();
    EXPECT_LT(shownOnly.size(), expected.size());
    AddBondsByCovalentRadii();
    EXPECT_EQ(ListedPairs(), shownOnly);
  }
}

// The same counts from the program run on its own: --info with --bonds auto.
TEST_F(AutoBondsTest, InfoCountsTheSameBonds) {
  for (const char* name : {"NACL", "QUARTZ"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(OpenCellByName(std::string(name) + ".CEL"));
    BuildAtomTable();
    const size_t expected = EveryPairWithinTheRule().size();
    const test::RunResult run =
        test::RunZire({"--workdir", dir.path.string(), "--info", name, "--bonds", "auto"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"bonds\": " + std::to_string(expected) + "}"), std::string::npos)
        << run.out;
    const test::RunResult plain = test::RunZire({"--workdir", dir.path.string(), "--info", name});
    EXPECT_NE(plain.out.find("\"bonds\": 0}"), std::string::npos) << plain.out;
  }
}

class AutoBondsRuleTest : public test::ViewTest {};

// Carbon pairs along a of a 10 A cube, on both sides of the rule's ends 0.4 A and
// 0.73 + 0.73 + 0.45 = 1.91 A; an atom of no element 1 A from the first is bonded to nothing.
TEST_F(AutoBondsRuleTest, TheEndsOfTheRule) {
  SetCell(10, 10, 10, 90, 90, 90);
  struct Case {
    double distance;
    bool bonded;
  } cases[] = {{0.0, false}, {0.39, false}, {0.41, true}, {1.0, true}, {1.90, true}, {1.92, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ResetBonds();
    const float x = static_cast<float>(0.5 + c.distance / 10);
    SetAtoms({Atom(0.5f, 0.5f, 0.5f, 6), Atom(x, 0.5f, 0.5f, 6), Atom(0.5f, 0.6f, 0.5f, 0)});
    BuildAtomTable();
    EXPECT_EQ(AddBondsByCovalentRadii(), c.bonded ? 1 : 0);
    const std::set<Pair> expected = c.bonded ? std::set<Pair>{{1, 2}} : std::set<Pair>{};
    EXPECT_EQ(ListedPairs(), expected);
  }
}

// Carbons on a 6 x 6 x 6 grid: 1 A apart, every pair within the rule is bonded (fewer than 16
// an atom); 0.7 A apart, the pairs pass 16 an atom, and the search adds none, the bonds
// listed before staying as they were.
TEST_F(AutoBondsRuleTest, MoreThanSixteenBondsAnAtomAreTooMany) {
  SetCell(100, 100, 100, 90, 90, 90);
  constexpr int kAtoms = 6 * 6 * 6;
  for (const float step : {0.010f, 0.007f}) {
    SCOPED_TRACE(step);
    ResetBonds();
    Bonds().bondList.push_front(BondRecord{1, 2, 1, 0, 3, 1});
    std::vector<GenAtom> grid;
    for (int i = 0; i < kAtoms; ++i) {
      grid.push_back(Atom(0.3f + step * static_cast<float>(i % 6),
                          0.3f + step * static_cast<float>(i / 6 % 6),
                          0.3f + step * static_cast<float>(i / 36), 6));
    }
    SetAtoms(grid);
    BuildAtomTable();
    const std::set<Pair> expected = EveryPairWithinTheRule();
    const size_t pairs = expected.size();
    const size_t before = expected.count({1, 2});  // a pair listed before is not added again
    const int added = AddBondsByCovalentRadii();
    if (step > 0.008f) {
      ASSERT_LE(pairs, 16u * kAtoms);
      EXPECT_EQ(added, static_cast<int>(pairs - before));
      EXPECT_EQ(Bonds().bondList.size(), pairs + 1 - before);
    } else {
      ASSERT_GT(pairs, 16u * kAtoms);
      EXPECT_EQ(added, kTooManyBonds);
      EXPECT_EQ(Bonds().bondList.size(), 1u);
    }
  }
  EXPECT_EQ(TooManyBondsText(kAtoms),
            "more than 3456 bonds found for 216 atoms: the rule gives too many, none added");
}

// The command with no structure shown (a key pressed before any file is open): nothing.
TEST_F(AutoBondsRuleTest, TheCommandWithoutAStructureDoesNothing) {
  EXPECT_NO_THROW(AutoBonds());
  EXPECT_TRUE(Bonds().bondList.empty());
}

}  // namespace
}  // namespace zire

// The bond-length search through the cell list against the plain search over every pair, kept
// here as the oracle: the same records in the same order, for grids whose points lie on the
// cells' edges, separations exactly at the ends of the tolerance, scattered and coinciding
// atoms, coordinates that are not finite, and references and tolerances of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tools/bonds.h"
#include "view_fixture.h"

namespace zire {
namespace {

using Pair = std::pair<int, int>;
using test::ViewTest;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The plain search: every pair i < j in order, each found pair put at the front.
std::deque<Pair> EveryPairSearch(float reference, float tolerance) {
  std::deque<Pair> list;
  const int n = Model().atomTable.count;
  for (int i = 1; i < n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const long double d = FractionalSeparation(i, j);
      if (std::fabs(d - static_cast<long double>(reference)) <= tolerance) {
        list.emplace_front(i, j);
      }
    }
  }
  return list;
}

std::deque<Pair> CellListSearch(float reference, float tolerance, int* added) {
  ResetBonds();
  *added = AddBondsAtSeparation(reference, tolerance);
  std::deque<Pair> list;
  for (const BondRecord& b : Bonds().bondList) list.emplace_back(b.atom1, b.atom2);
  return list;
}

GenAtom At(float x, float y, float z) {
  return GenAtom{0, x, y, z, "X", 1, 0};
}

// Points of an n x n x n grid of step `step` from `origin`.
std::vector<GenAtom> Grid(int n, float step, float origin) {
  std::vector<GenAtom> atoms;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        atoms.push_back(At(origin + step * static_cast<float>(i),
                           origin + step * static_cast<float>(j),
                           origin + step * static_cast<float>(k)));
      }
    }
  }
  return atoms;
}

std::vector<GenAtom> Scattered(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> place(-1.0f, 2.0f);
  std::vector<GenAtom> atoms;
  for (int i = 0; i < n; ++i) {
    atoms.push_back(At(place(random), place(random), place(random)));
    if (i % 7 == 0) atoms.push_back(atoms.back());  // a twin on the same spot
  }
  return atoms;
}

struct Structure {
  const char* name;
  std::vector<GenAtom> atoms;
};

std::vector<Structure> Structures() {
  std::vector<GenAtom> odd = Scattered(60, 3);
  odd.push_back(At(kInf, 0, 0));
  odd.push_back(At(kInf, 0, 0));
  odd.push_back(At(0.5f, kNaN, 0.5f));
  odd.push_back(At(-kInf, 1, 1));
  odd.push_back(At(1e30f, 0, 0));
  odd.push_back(At(1e-40f, 0, 0));  // below the normal singles
  odd.push_back(At(0, 0, 0));
  std::vector<GenAtom> line;
  for (int i = 0; i < 40; ++i) line.push_back(At(0.125f * static_cast<float>(i % 17), 0.5f, 0.5f));
  return {
      {"grid of step 0.1 from 0", Grid(7, 0.1f, 0)},
      {"grid of step 0.25 from -1", Grid(6, 0.25f, -1)},
      {"scattered with twins", Scattered(400, 1)},
      {"not finite, huge and tiny", odd},
      {"a line", line},
      {"one spot", std::vector<GenAtom>(30, At(0.3f, 0.3f, 0.3f))},
  };
}

using BondSearchTest = ViewTest;

TEST_F(BondSearchTest, CellListGivesTheRecordsOfTheSearchOverEveryPair) {
  SetCell(10, 10, 10, 90, 90, 90);
  for (const Structure& s : Structures()) {
    SetAtoms(s.atoms);
    BuildAtomTable();
    // References and tolerances: the separation of neighbours (ends of the window exactly on
    // other separations of the grid), zero, and values that are no finite number.
    const float neighbours = FractionalSeparation(1, 2);
    const float diagonal = FractionalSeparation(1, 3);
    const std::pair<float, float> cases[] = {
        {neighbours, 0},
        {neighbours, -0.0f},
        {neighbours, 1e-7f},
        {neighbours, 0.05f},
        {neighbours, diagonal - neighbours},
        {diagonal, diagonal},
        {neighbours, -1e-7f},
        {0, 0},
        {0, 0.3f},
        {1.5f, 0.2f},
        {neighbours, kInf},
        {kInf, 1},
        {kInf, kInf},
        {neighbours, kNaN},
        {kNaN, 1},
        {neighbours, -kInf},
        {-0.5f, 1},
    };
    for (auto [reference, tolerance] : cases) {
      SCOPED_TRACE(std::string(s.name) + ", reference " + std::to_string(reference) +
                   ", tolerance " + std::to_string(tolerance));
      int added = 0;
      const std::deque<Pair> want = EveryPairSearch(reference, tolerance);
      ASSERT_EQ(CellListSearch(reference, tolerance, &added), want);
      EXPECT_EQ(added, static_cast<int>(want.size()));
    }
  }
}

}  // namespace
}  // namespace zire

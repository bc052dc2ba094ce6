// The bond lists and the bond-length search (see bonds.h).
#include "tools/bonds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/covalent_radii.h"  // CovalentRadius, kMinBondDistance, kBondTolerance
#include "model/model.h"           // Model(): cell, atomTable
#include "settings/settings.h"     // BondColor
#include "tools/cell_grid.h"       // CellGrid: the pairs near each atom
#include "ui/panels.h"             // Pause
#include "ui/text_format.h"        // RealText
#include "view/view.h"             // AtomFractional, CellBasisOf, CartesianPoint

namespace zire {

namespace {

constexpr int kSearchedBondWidth = 2;
// A coordinate that keeps a point off the cell list.
constexpr float kNotOnGrid = std::numeric_limits<float>::quiet_NaN();

// The separation in two steps: the sum of the squared differences, and its root as a single.
double SquaredSeparation(const std::array<float, 3>& p, const std::array<float, 3>& q) {
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = static_cast<double>(p[k]) - static_cast<double>(q[k]);
    sum += d * d;
  }
  return sum;
}

float SeparationOfSquare(double sum) {
  return static_cast<float>(std::sqrt(std::fabs(sum)));
}

float SeparationOf(const std::array<float, 3>& p, const std::array<float, 3>& q) {
  return SeparationOfSquare(SquaredSeparation(p, q));
}

std::array<float, 3> FractionOf(int atom) {
  const Fractional f = AtomFractional(atom);
  return {f.x, f.y, f.z};
}

// The bond test: the separation within `tolerance` of the reference, in long double.
bool WithinTolerance(float separation, long double reference, long double tolerance) {
  return std::fabs(static_cast<long double>(separation) - reference) <= tolerance;
}

// The widest separation on any one axis that a pair passing the bond test can have, with room
// for the rounding of the separation and of the test; negative when no pair can pass, and
// infinite when every pair has to be tested.
double SearchReach(float reference, float tolerance) {
  if (std::isnan(reference) || std::isnan(tolerance)) return -1;  // no comparison holds
  if (std::isinf(tolerance)) return tolerance > 0 ? std::numeric_limits<double>::infinity() : -1;
  if (std::isinf(reference)) return -1;  // |d - reference| is infinite or no number
  const double ref = reference, tol = tolerance;
  return ref + tol + 1e-5 * (std::fabs(ref) + std::fabs(tol)) + 1e-30;
}

// Puts a record at the front of BondList for every pair i < j of points 1..n that lie
// within `reach` of each other on every axis and that `bonded` accepts: solid, width code 2,
// in the current bond colour, in the order of i, then j. Returns the number added; when the
// pairs pass `most`, the search stops there and adds none (kTooManyBonds).
template <typename Accept>
int AddFoundPairs(const std::vector<GridPoint>& points, double reach, size_t most, Accept bonded) {
  const auto n = static_cast<int32_t>(points.size()) - 1;
  const CellGrid grid(points, reach);
  std::vector<std::pair<int32_t, int32_t>> found;
  std::vector<int32_t> partners;
  for (int32_t i = 1; i < n; ++i) {
    partners.clear();
    grid.ForEachNearAfter(i, [&](int32_t j) {
      if (bonded(i, j)) partners.push_back(j);
    });
    if (found.size() + partners.size() > most) return kTooManyBonds;
    std::sort(partners.begin(), partners.end());
    for (int32_t j : partners) found.emplace_back(i, j);
  }
  const auto colour = CurrentSettings().BondColor;
  BondRecordList& list = Bonds().bondList;
  for (const auto& [i, j] : found) {
    list.push_front(BondRecord{i, j, 1, 0, colour, kSearchedBondWidth});
  }
  return static_cast<int>(found.size());
}

// A pair of atoms as one key, the smaller number first.
uint64_t PairKey(int32_t i, int32_t j) {
  const auto low = static_cast<uint32_t>(std::min(i, j)),
             high = static_cast<uint32_t>(std::max(i, j));
  return (static_cast<uint64_t>(low) << 32) | high;
}

std::unordered_set<uint64_t> PairKeys(const BondRecordList& list) {
  std::unordered_set<uint64_t> keys;
  for (const BondRecord& r : list) keys.insert(PairKey(r.atom1, r.atom2));
  return keys;
}

void SetToDraw(uint8_t value) {
  BondState& b = Bonds();
  for (BondRecordList* list : {&b.bondList, &b.connectionList}) {
    for (BondRecord& r : *list) r.toDraw = value;
  }
}

}  // namespace

size_t MostBonds(int atoms) {
  return static_cast<size_t>(kMaxBondsPerAtom) * static_cast<size_t>(std::max(atoms, 1));
}

std::string TooManyBondsText(int atoms) {
  return "more than " + std::to_string(MostBonds(atoms)) + " bonds found for " +
         std::to_string(atoms) + " atoms: the rule gives too many, none added";
}

float FractionalSeparation(int i, int j) {
  return SeparationOf(FractionOf(i), FractionOf(j));
}

// The pairs are found through a cell list (linear in the number of atoms) and go to the list
// in the order of the plain search over every pair: i ascending, then j.
int AddBondsAtSeparation(float reference, float tolerance) {
  const int n = Model().atomTable.count;
  std::vector<GridPoint> frac(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) frac[static_cast<std::size_t>(i)] = FractionOf(i);
  const double reach = SearchReach(reference, tolerance);
  // Pairs farther apart than the reach are passed over before the root and the test.
  const double reachSquared = reach > 0 ? reach * reach : 0;
  // The search the user sets with a tolerance adds what it finds, however many.
  return AddFoundPairs(frac, reach, SIZE_MAX, [&](int32_t i, int32_t j) {
    const double square =
        SquaredSeparation(frac[static_cast<std::size_t>(i)], frac[static_cast<std::size_t>(j)]);
    return !(square > reachSquared) &&
           WithinTolerance(SeparationOfSquare(square), reference, tolerance);
  });
}

int AddBondsByCovalentRadii() {
  const AtomTable& table = Model().atomTable;
  const int n = table.count;
  const CellBasis basis = CellBasisOf(Model().cell);
  const auto size = static_cast<std::size_t>(std::max(n, 0)) + 1;
  std::vector<std::array<double, 3>> point(size);
  std::vector<double> radius(size, 0);
  // Atoms that take part lie on the grid; the others are left out of it as not finite.
  std::vector<GridPoint> grid(size);
  double largest = 0;
  for (std::size_t i = 1; i < size; ++i) {
    const std::optional<double> r = CovalentRadius(table.element[i]);
    const Fractional f = AtomFractional(static_cast<int>(i));
    point[i] = CartesianPoint(basis, f.x, f.y, f.z);
    const bool takesPart = table.shown[i] == 1 && r.has_value();
    radius[i] = r.value_or(0);
    if (takesPart) largest = std::max(largest, radius[i]);
    for (std::size_t k = 0; k < 3; ++k) {
      grid[i][k] = takesPart ? static_cast<float>(point[i][k]) : kNotOnGrid;
    }
  }
  // The reach of the widest pair, with room for the rounding of the grid's single coordinates.
  const double reach = 2 * largest + kBondTolerance + 1e-3;
  const std::unordered_set<uint64_t> known = PairKeys(Bonds().bondList);
  return AddFoundPairs(grid, reach, MostBonds(n), [&](int32_t i, int32_t j) {
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
    double square = 0;
    for (std::size_t k = 0; k < 3; ++k)
      square += (point[a][k] - point[b][k]) * (point[a][k] - point[b][k]);
    const double d = std::sqrt(square);
    return d >= kMinBondDistance && d <= radius[a] + radius[b] + kBondTolerance &&
           !known.contains(PairKey(i, j));
  });
}

std::string TolerancePrompt(float reference) {
  return RealText(reference, 6, 3) + "-> deviation (\x7Fl [0.05]): ";
}

void KillBonds() {
  Bonds().bondList.clear();
}

void KillConnections() {
  Bonds().connectionList.clear();
}

void ToggleBondsShown() {
  BondState& b = Bonds();
  b.bondsHidden = !b.bondsHidden;
  SetToDraw(b.bondsHidden ? 0 : 1);
  Pause();
}

}  // namespace zire

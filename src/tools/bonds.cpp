// The bond lists and the bond-length search (see bonds.h).
#include "tools/bonds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/model.h"        // Model().atomTable: count
#include "settings/settings.h"  // BondColor
#include "tools/cell_grid.h"    // CellGrid: the pairs near each atom
#include "ui/panels.h"          // Pause
#include "ui/text_format.h"     // RealText
#include "view/view.h"          // AtomFractional

namespace zire {

namespace {

constexpr int kSearchedBondWidth = 2;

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

void SetToDraw(uint8_t value) {
  BondState& b = Bonds();
  for (BondRecordList* list : {&b.bondList, &b.connectionList}) {
    for (BondRecord& r : *list) r.toDraw = value;
  }
}

}  // namespace

float FractionalSeparation(int i, int j) {
  return SeparationOf(FractionOf(i), FractionOf(j));
}

// The pairs are found through a cell list (linear in the number of atoms) and go to the list
// in the order of the plain search over every pair: i ascending, then j.
int AddBondsAtSeparation(float reference, float tolerance) {
  const int n = Model().atomTable.count;
  const auto colour = CurrentSettings().BondColor;
  std::vector<GridPoint> frac(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (int i = 1; i <= n; ++i) frac[static_cast<std::size_t>(i)] = FractionOf(i);
  const double reach = SearchReach(reference, tolerance);
  const CellGrid grid(frac, reach);
  // Pairs farther apart than the reach are passed over before the root and the test.
  const double reachSquared = reach > 0 ? reach * reach : 0;
  BondRecordList& list = Bonds().bondList;
  int added = 0;
  std::vector<int32_t> partners;
  for (int32_t i = 1; i < n; ++i) {
    const GridPoint& p = frac[static_cast<std::size_t>(i)];
    partners.clear();
    grid.ForEachNearAfter(i, [&](int32_t j) {
      const double square = SquaredSeparation(p, frac[static_cast<std::size_t>(j)]);
      if (!(square > reachSquared) &&
          WithinTolerance(SeparationOfSquare(square), reference, tolerance)) {
        partners.push_back(j);
      }
    });
    std::sort(partners.begin(), partners.end());
    for (int32_t j : partners) list.push_front(BondRecord{i, j, 1, 0, colour, kSearchedBondWidth});
    added += static_cast<int>(partners.size());
  }
  return added;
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

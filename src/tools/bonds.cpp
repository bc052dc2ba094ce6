// The bond lists and the bond-length search (see bonds.h).
#include "tools/bonds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/model.h"        // Model().atomTable: count
#include "settings/settings.h"  // BondColor
#include "ui/panels.h"          // Pause
#include "ui/text_format.h"     // RealText
#include "view/view.h"          // AtomFractional

namespace zire {

namespace {

constexpr int kSearchedBondWidth = 2;

float SeparationOf(const std::array<float, 3>& p, const std::array<float, 3>& q) {
  double sum = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = static_cast<double>(p[k]) - static_cast<double>(q[k]);
    sum += d * d;
  }
  return static_cast<float>(std::sqrt(std::fabs(sum)));
}

std::array<float, 3> FractionOf(int atom) {
  const Fractional f = AtomFractional(atom);
  return {f.x, f.y, f.z};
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

int AddBondsAtSeparation(float reference, float tolerance) {
  const AtomTable& t = Model().atomTable;
  const int n = t.count;
  const auto colour = CurrentSettings().BondColor;
  const long double ref = reference;
  const long double tol = tolerance;
  BondRecordList& list = Bonds().bondList;
  int added = 0;
  std::vector<std::array<float, 3>> frac(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) frac[static_cast<std::size_t>(i)] = FractionOf(i);
  for (int i = 1; i < n; ++i) {
    const auto& p = frac[static_cast<std::size_t>(i)];
    for (int j = i + 1; j <= n; ++j) {
      const float d = SeparationOf(p, frac[static_cast<std::size_t>(j)]);
      if (std::fabs(static_cast<long double>(d) - ref) <= tol) {
        list.push_front(BondRecord{i, j, 1, 0, colour, kSearchedBondWidth});
        ++added;
      }
    }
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

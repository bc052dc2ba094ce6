// The painter's order (see painter_order.h).
#include "render/painter_order.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zire {

namespace {

// The atom of a record at which it is drawn: the first of its two atoms in depth order.
// 0 when either atom is not in the table (nothing to draw it to).
int DrawingAtom(const BondRecord& b, int count) {
  const int low = std::min(b.atom1, b.atom2), high = std::max(b.atom1, b.atom2);
  return low >= 1 && high <= count ? low : 0;
}

}  // namespace

const BondGroups& GroupBondsForPass() {
  static BondGroups g;  // kept, so that a pass allocates nothing once the sizes are reached
  BondState& all = Bonds();
  const bool due = !all.bondsHidden;
  const int count = Model().atomTable.count;
  g.first.assign(static_cast<std::size_t>(count) + 2, 0);
  g.atoms.clear();  // each record's drawing atom, in list order
  auto lists = {std::pair{&all.bondList, true}, std::pair{&all.connectionList, false}};
  for (auto [list, searched] : lists) {
    for (BondRecord& b : *list) {
      if (due) b.toDraw = 1;
      const int i = DrawingAtom(b, count);
      g.atoms.push_back(i);
      ++g.first[static_cast<std::size_t>(i)];
    }
  }
  // first[i] becomes the start of atom i's group; group 0 (not drawn) comes first.
  int start = 0;
  for (int& n : g.first) start += std::exchange(n, start);
  g.bonds.resize(static_cast<std::size_t>(start));
  std::vector<int>& next = g.first;  // filled groups advance their start ...
  const int* atom = g.atoms.data();
  for (auto [list, searched] : lists) {
    for (BondRecord& b : *list) {
      const auto i = static_cast<std::size_t>(*atom++);
      g.bonds[static_cast<std::size_t>(next[i]++)] = BondRef{&b, searched};
    }
  }
  // ... so that next[i] is where group i + 1 starts: shift back by one group.
  for (std::size_t i = g.first.size() - 1; i > 0; --i) g.first[i] = g.first[i - 1];
  g.first[0] = 0;
  return g;
}

EdgeMarks::EdgeMarks() : frame_(Frame()) {
  due_.fill(true);
  left_ = static_cast<int>(due_.size());
  for (std::size_t k = 1; k <= 8; ++k) {
    const int number = frame_.corners[k].number;
    if (number >= 1 && number <= 8) slotOf_[static_cast<std::size_t>(number)] = k;
  }
  FindDeepestDue();
}

void EdgeMarks::FindDeepestDue() {
  deepestDue_ = -std::numeric_limits<float>::infinity();
  for (std::size_t k = 1; k <= 8; ++k) {
    const CellCorner& corner = frame_.corners[k];
    for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
      if (due_[e] && Touches(e, corner.number) && corner.pos[0] > deepestDue_) {
        deepestDue_ = corner.pos[0];  // a depth that is no number never counts
      }
    }
  }
}

void PaintInDepthOrder(const PainterSteps& steps) {
  PaintStepsInDepthOrder(steps);
}

int PassCount() {
  return View().StereoOn ? 2 : 1;
}

void PaintPasses(const std::function<void(float zoom, int offset)>& pass) {
  const ViewState& v = View();
  if (PassCount() == 1) return pass(v.Zoom, 0);
  RotateView(kRotateVertical, kTurnNegative, v.StereoAngle);
  pass(v.StereoZoom, v.StereoSeparation);
  RotateView(kRotateVertical, kTurnPositive, v.StereoAngle);
  pass(v.StereoZoom, -v.StereoSeparation);
}

}  // namespace zire

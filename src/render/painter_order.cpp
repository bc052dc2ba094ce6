// The painter's order (see painter_order.h).
#include "render/painter_order.h"

#include <algorithm>
#include <limits>
#include <utility>  // std::pair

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
  g.head.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, -1);
  const std::size_t total = all.bondList.size() + all.connectionList.size();
  g.bonds.resize(total);
  g.next.resize(total);
  // From the last record to the first, each goes to the front of its atom's group, so that
  // every group comes out in list order: one sweep, no counting.
  auto k = static_cast<int>(total);
  auto lists = {std::pair{&all.connectionList, false}, std::pair{&all.bondList, true}};
  for (auto [list, searched] : lists) {
    for (auto b = list->rbegin(); b != list->rend(); ++b) {
      const auto at = static_cast<std::size_t>(--k);
      if (due) b->toDraw = 1;
      g.bonds[at] = BondRef{&*b, searched};
      const auto i = static_cast<std::size_t>(DrawingAtom(*b, count));
      if (i == 0) continue;  // not drawn
      g.next[at] = g.head[i];
      g.head[i] = k;
    }
  }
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

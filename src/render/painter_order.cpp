// The painter's order (see painter_order.h).
#include "render/painter_order.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "model/model.h"    // Model().atomTable
#include "render/render.h"  // kCellEdges
#include "view/view.h"      // View, Frame, RotateView

namespace zire {

namespace {

struct BondRef {
  BondRecord* record = nullptr;
  bool searched = false;
};

// The bonds grouped by the atom at which they are drawn: those of atom i are
// bonds[first[i] .. first[i + 1] - 1], in list order (BondList, then ConnectionList).
struct BondGroups {
  std::vector<int> first;
  std::vector<BondRef> bonds;
};

// The atom of a record at which it is drawn: the first of its two atoms in depth order.
// 0 when either atom is not in the table (nothing to draw it to).
int DrawingAtom(const BondRecord& b, int count) {
  if (b.atom1 < 1 || b.atom1 > count || b.atom2 < 1 || b.atom2 > count) return 0;
  return std::min(b.atom1, b.atom2);
}

BondGroups GroupBonds(int count) {
  BondGroups g;
  BondState& all = Bonds();
  g.first.assign(static_cast<std::size_t>(count) + 2, 0);
  auto lists = {std::pair{&all.bondList, true}, std::pair{&all.connectionList, false}};
  for (auto [list, searched] : lists) {
    for (const BondRecord& b : *list) ++g.first[static_cast<std::size_t>(DrawingAtom(b, count))];
  }
  // first[i] becomes the start of atom i's group; group 0 (not drawn) comes first.
  int start = 0;
  for (int& n : g.first) start += std::exchange(n, start);
  g.bonds.resize(static_cast<std::size_t>(start));
  std::vector<int>& next = g.first;  // filled groups advance their start ...
  for (auto [list, searched] : lists) {
    for (BondRecord& b : *list) {
      const auto i = static_cast<std::size_t>(DrawingAtom(b, count));
      g.bonds[static_cast<std::size_t>(next[i]++)] = BondRef{&b, searched};
    }
  }
  // ... so that next[i] is where group i + 1 starts: shift back by one group.
  for (std::size_t i = g.first.size() - 1; i > 0; --i) g.first[i] = g.first[i - 1];
  g.first[0] = 0;
  return g;
}

// The cell edges of one pass: which are still due, and the frame slot of each corner.
struct EdgeMarks {
  std::array<bool, 12> due{};
  int left = 0;
  std::array<std::size_t, 9> slotOf{};  // corner number -> slot, 0 when not in the frame

  EdgeMarks() {
    due.fill(true);
    left = static_cast<int>(due.size());
    const CellFrame& frame = Frame();
    for (std::size_t k = 1; k <= 8; ++k) {
      const int number = frame.corners[k].number;
      if (number >= 1 && number <= 8) slotOf[static_cast<std::size_t>(number)] = k;
    }
  }

  void Draw(const PainterSteps& steps, std::size_t e) {
    const std::size_t a = slotOf[static_cast<std::size_t>(kCellEdges[e][0])];
    const std::size_t b = slotOf[static_cast<std::size_t>(kCellEdges[e][1])];
    if (a != 0 && b != 0) steps.edge(a, b);  // no cell frame built yet: nothing to draw
    due[e] = false;
    --left;
  }

  // The edges at a corner that lies at least as far away as `depth`, not drawn yet.
  void DrawDue(const PainterSteps& steps, float depth) {
    const CellFrame& frame = Frame();
    for (std::size_t k = 1; k <= 8 && left > 0; ++k) {
      if (!(frame.corners[k].pos[0] >= depth)) continue;
      const int n = frame.corners[k].number;
      for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
        if (due[e] && (kCellEdges[e][0] == n || kCellEdges[e][1] == n)) Draw(steps, e);
      }
    }
  }

  void DrawRemaining(const PainterSteps& steps) {
    for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
      if (due[e]) Draw(steps, e);
    }
  }
};

}  // namespace

void PaintInDepthOrder(const PainterSteps& steps) {
  BondState& all = Bonds();
  if (!all.bondsHidden) {
    for (BondRecord& b : all.bondList) b.toDraw = 1;
    for (BondRecord& b : all.connectionList) b.toDraw = 1;
  }
  const AtomTable& t = Model().atomTable;
  const BondGroups groups = GroupBonds(t.count);
  const bool box = View().ShowCellBox;
  EdgeMarks edges;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(t.count); ++i) {
    if (box) edges.DrawDue(steps, t.pos[i][0]);
    const int r = steps.atom(i);
    for (int k = groups.first[i]; k < groups.first[i + 1]; ++k) {
      const BondRef ref = groups.bonds[static_cast<std::size_t>(k)];
      if (ref.record->toDraw != 1) continue;
      steps.bond(*ref.record, ref.searched, static_cast<int>(i), r);
      ref.record->toDraw = 0;
    }
  }
  if (box) edges.DrawRemaining(steps);
}

void PaintPasses(const std::function<void(float zoom, int offset)>& pass) {
  const ViewState& v = View();
  if (!v.StereoOn) return pass(v.Zoom, 0);
  RotateView(kRotateVertical, kTurnNegative, v.StereoAngle);
  pass(v.StereoZoom, v.StereoSeparation);
  RotateView(kRotateVertical, kTurnPositive, v.StereoAngle);
  pass(v.StereoZoom, -v.StereoSeparation);
}

}  // namespace zire

// The painter's order shared by the screen picture and the PostScript page: atoms from the
// farthest to the nearest, each preceded by the cell edges at a corner at least as far away
// and followed by the bonds drawn at it, then the edges still left. Only the projection and
// the strokes differ between the two; they come in as the steps.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "model/bond_lists.h"  // BondRecord
#include "model/model.h"       // Model().atomTable
#include "render/render.h"     // kCellEdges
#include "view/view.h"         // View, Frame

namespace zire {

// The steps of a pass, as PaintInDepthOrder calls them; any type with these three members
// will do for PaintStepsInDepthOrder.
struct PainterSteps {
  // Draws the edge between the corners in slots a and b (1..8) of the cell frame.
  std::function<void(std::size_t a, std::size_t b)> edge;
  // Draws atom i (1..count, shown or not: the step decides) and returns its radius.
  std::function<int(std::size_t i)> atom;
  // Draws a bond record at atom i with that atom's radius; `searched`: from BondList.
  std::function<void(BondRecord& b, bool searched, int i, int r)> bond;
};

// One pass over the atom table in its current order. Unless the bonds are hidden, every
// record is due again; a record is drawn once, at the first of its two atoms, and then marked
// drawn. Records naming atoms outside the table are not drawn. Edges only with the cell box.
template <class Steps>
void PaintStepsInDepthOrder(Steps& steps);
void PaintInDepthOrder(const PainterSteps& steps);

// The passes of one picture: one at Zoom, or with stereo a right-hand pass turned by half
// the stereo angle and moved right, then a left-hand one turned back and moved left, at
// StereoZoom. `pass` gets the zoom and the horizontal offset.
void PaintPasses(const std::function<void(float zoom, int offset)>& pass);
// How many passes PaintPasses makes; the view turns between them.
int PassCount();

// The parts of a pass.

struct BondRef {
  BondRecord* record = nullptr;
  bool searched = false;
};

// The bonds grouped by the atom at which they are drawn, in list order (BondList, then
// ConnectionList): those of atom i are bonds[head[i]], bonds[next[that]], ... up to a -1.
struct BondGroups {
  std::vector<int> head;
  std::vector<int> next;
  std::vector<BondRef> bonds;  // every record, in list order
};

// Marks every record due unless the bonds are hidden, and groups the records for a pass; the
// groups stay until the next call.
const BondGroups& GroupBondsForPass();

// The cell edges of one pass: which are still due, and the frame slot of each corner.
class EdgeMarks {
 public:
  EdgeMarks();

  // The edges at a corner that lies at least as far away as `depth`, not drawn yet.
  template <class Steps>
  void DrawDue(Steps& steps, float depth) {
    if (!(deepestDue_ >= depth)) return;  // no such corner
    for (std::size_t k = 1; k <= 8 && left_ > 0; ++k) {
      if (!(frame_.corners[k].pos[0] >= depth)) continue;
      const int n = frame_.corners[k].number;
      for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
        if (due_[e] && Touches(e, n)) Draw(steps, e);
      }
    }
    FindDeepestDue();
  }

  template <class Steps>
  void DrawRemaining(Steps& steps) {
    for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
      if (due_[e]) Draw(steps, e);
    }
  }

 private:
  static bool Touches(std::size_t e, int corner) {
    return kCellEdges[e][0] == corner || kCellEdges[e][1] == corner;
  }
  // The depth of the farthest corner with an edge still due.
  void FindDeepestDue();

  template <class Steps>
  void Draw(Steps& steps, std::size_t e) {
    const std::size_t a = slotOf_[static_cast<std::size_t>(kCellEdges[e][0])];
    const std::size_t b = slotOf_[static_cast<std::size_t>(kCellEdges[e][1])];
    if (a != 0 && b != 0) steps.edge(a, b);  // no cell frame built yet: nothing to draw
    due_[e] = false;
    --left_;
  }

  const CellFrame& frame_;
  std::array<bool, 12> due_{};
  int left_ = 0;
  float deepestDue_ = 0;
  std::array<std::size_t, 9> slotOf_{};  // corner number -> slot, 0 when not in the frame
};

template <class Steps>
void PaintStepsInDepthOrder(Steps& steps) {
  const BondGroups& groups = GroupBondsForPass();
  const AtomTable& t = Model().atomTable;
  const bool box = View().ShowCellBox;
  EdgeMarks edges;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(t.count); ++i) {
    if (box) edges.DrawDue(steps, t.pos[i][0]);
    const int r = steps.atom(i);
    for (int k = groups.head[i]; k >= 0; k = groups.next[static_cast<std::size_t>(k)]) {
      const BondRef ref = groups.bonds[static_cast<std::size_t>(k)];
      if (ref.record->toDraw != 1) continue;
      steps.bond(*ref.record, ref.searched, static_cast<int>(i), r);
      ref.record->toDraw = 0;
    }
  }
  if (box) edges.DrawRemaining(steps);
}

}  // namespace zire

// The painter's order shared by the screen picture and the PostScript page: atoms from the
// farthest to the nearest, each preceded by the cell edges at a corner at least as far away
// and followed by the bonds drawn at it, then the edges still left. Only the projection and
// the strokes differ between the two; they come in as the steps.
#pragma once

#include <cstddef>
#include <functional>

#include "model/bond_lists.h"  // BondRecord

namespace zire {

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
void PaintInDepthOrder(const PainterSteps& steps);

// The passes of one picture: one at Zoom, or with stereo a right-hand pass turned by half
// the stereo angle and moved right, then a left-hand one turned back and moved left, at
// StereoZoom. `pass` gets the zoom and the horizontal offset.
void PaintPasses(const std::function<void(float zoom, int offset)>& pass);

}  // namespace zire

// The structure drawing: atoms as discs from the farthest to the nearest, each with the bonds
// and cell edges that lie behind it, the cell box, the axis cross and the atom counter; and
// the projected-atom list that picking reads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "view/depth.h"  // ProjectedAtom
#include "view/view.h"   // ViewPoint

namespace zire {

// The list of the last drawing pass (the left-hand picture of a stereo pair), atom order.
const std::vector<ProjectedAtom>& ProjectedAtoms();
void ResetRender();

// Redraw's codes (view.h): a turn about the horizontal or vertical axis and a rebuild sort by
// depth first; a shift code moves the picture first.
void DrawStructure(int rotationCode, int shiftCode);

// The twelve edges of the cell box as pairs of corner numbers, in drawing order.
inline constexpr std::array<std::array<int, 2>, 12> kCellEdges = {{{1, 2},
                                                                   {1, 4},
                                                                   {1, 5},
                                                                   {3, 2},
                                                                   {3, 4},
                                                                   {3, 7},
                                                                   {6, 2},
                                                                   {6, 5},
                                                                   {6, 7},
                                                                   {8, 4},
                                                                   {8, 5},
                                                                   {8, 7}}};

// Radii are whole pixels up to this bound (the graphics keep their arithmetic inside it).
inline constexpr int kMaxAtomRadius = 16383;

// The radius in pixels of an atom of `element` at depth p1 drawn at `zoom`, with the
// perspective shrinking or growing it; 0 at or behind the eye.
int AtomRadius(int element, float depth, float zoom);
// The same radius unrounded, for pictures finer than the screen.
double PlaneRadius(int element, float depth, float zoom);

// How far the start of a bond moves from the current atom's centre towards the other atom,
// in units of the screen direction: arctan of the bond's angle to the depth axis (negative
// when the bond points towards the viewer), times the current atom's radius r.
double BondRimShift(const ViewPoint& from, const ViewPoint& to, int r);

struct PixelPoint {
  int x = 0, y = 0;
};

// The start of a bond drawn from the current atom at `at`: 0.8 s along the screen direction
// from P1 to P2, backwards (s as BondRimShift gives it), cut towards zero.
PixelPoint BondStart(PixelPoint at, PixelPoint p1, PixelPoint p2, double s);
// The same start in unrounded picture coordinates.
PlanePoint PlaneBondStart(PlanePoint at, PlanePoint p1, PlanePoint p2, double s);

}  // namespace zire

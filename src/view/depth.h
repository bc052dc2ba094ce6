// Depth order and picking: the atom table and the cell corners sorted from the farthest to
// the nearest (with the bond lists following their atoms), and the atom nearest a point of
// the last drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "view/shell_sort.h"  // ShellSortPasses: the sort that defines the order

namespace zire {

// Where an atom was drawn in the last pass, relative to the picture area.
struct ProjectedAtom {
  int X = 0, Y = 0;
  int32_t index = 0;    // atom number in AtomTable
  bool visible = true;  // false at or behind the perspective eye: not drawn, not picked
};

// Sorts AtomTable by depth p1, farthest first, in the order of the Shell sort with halving
// gaps (equal depths as its exchanges leave them), and renumbers both bond lists so that every
// record joins the same atoms as before.
void SortAtomsByDepth();
void SortCornersByDepth();

// The nearest shown atom of a drawing (`drawn`, as the projected list) to the screen point
// (x, y), or 0; `at` is where it was drawn, relative to the picture area.
int NearestAtom(const std::vector<ProjectedAtom>& drawn, int x, int y, ProjectedAtom* at);

}  // namespace zire

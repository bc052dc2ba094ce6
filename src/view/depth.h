// Depth order and picking: the atom table and the cell corners sorted from the farthest to
// the nearest (with the bond lists following their atoms), and the atom under the mouse.
#pragma once

namespace zire {

// Passes of the Shell sort with halving gaps: the whole part of log2 n (0 below 2).
int ShellSortPasses(int n);

// Sorts AtomTable by depth p1, farthest first, and renumbers both bond lists so that every
// record joins the same atoms as before.
void SortAtomsByDepth();
void SortCornersByDepth();

// The nearest shown atom of the last drawing to the screen point (x, y), or 0; the pointer
// jumps onto it. Leaves the structure window viewport selected.
int PickAtom(int x, int y);

// The atom's label, element number and fractional coordinates in the info field of the
// status strip, shown for 1000 ms; nothing for 0.
void ShowAtomInfo(int atom);

}  // namespace zire

// Picking atoms: the atom under a click and its info in the status strip, and the atoms a
// tool works on: clicks on the picture (any button, or Enter), each answered with a short
// message; an atom already chosen is refused and picked again.
#pragma once

#include <array>
#include <string_view>

namespace zire {

// The nearest shown atom of the last drawing to the screen point (x, y), or 0; the pointer
// jumps onto it. Leaves the structure window viewport selected.
int PickAtom(int x, int y);

// The atom's label, element number and fractional coordinates in the info field of the
// status strip, shown for 1000 ms; nothing for 0.
void ShowAtomInfo(int atom);

// How many different atoms clicks can reach in the last drawing, counted up to `limit`:
// shown atoms in view, one per screen position (of atoms drawn on the same pixel only the
// nearest can be picked).
int PickableAtoms(int limit);

// Shows `intro`, then picks `count` (1..3) different atoms into atoms[0..count-1], with
// "Atom k - okay" after each and "Atom k ... AGAIN !!!" for a repeat. False, with nothing
// picked, when fewer atoms can be reached than needed (a message says so) or when Escape
// is pressed instead of a click.
bool PickDistinctAtoms(std::string_view intro, int count, std::array<int, 3>& atoms);

inline constexpr std::string_view kTooFewAtomsText = "Not enough atoms to pick !";

}  // namespace zire

// Picking the atoms a tool works on: clicks on the picture (any button, or Enter), each
// answered with a short message; an atom already chosen is refused and picked again.
#pragma once

#include <array>
#include <string_view>

namespace zire {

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

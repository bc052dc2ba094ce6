// Covalent radii of the elements (Cordero et al., "Covalent radii revisited", Dalton Trans.
// 2008, 2832), as gemmi carries them, and the rule that turns two of them into a bond.
#pragma once

#include <optional>

namespace zire {

// The covalent radius in Angstrom of the element with atomic number `element`; nothing for a
// number that names no element of the table (1..106).
std::optional<double> CovalentRadius(int element);

// Two atoms are bonded when their distance d (Angstrom) lies in
// kMinBondDistance <= d <= r1 + r2 + kBondTolerance.
inline constexpr double kMinBondDistance = 0.4;
inline constexpr double kBondTolerance = 0.45;

}  // namespace zire

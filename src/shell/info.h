// The facts of the loaded structure as one JSON object, for scripts (`zire --info FILE`).
#pragma once

#include <string>

namespace zire {

// {"file": ..., "spacegroup": ..., "setting": ..., "cell": [a, b, c, alpha, beta, gamma],
//  "sites": ..., "atoms_per_cell": ..., "density": ..., "atoms_shown": ..., "bonds": ...}
// and a line end: the cell file's name, its space group and setting, the lattice, the atoms of
// the asymmetric unit, the atoms inside one cell, the density in g/cm^3, the atoms of the
// block of cells shown, and the bonds and connections drawn.
std::string StructureInfoJson();

}  // namespace zire

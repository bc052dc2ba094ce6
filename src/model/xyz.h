// Import of XYZ files: atoms with fractional coordinates and their cell, without symmetry.
#pragma once

namespace zire {

// Reads "XYZ\" + XyzFileName; replaces CellParams and GenAtomList.
void ImportXyz();

}  // namespace zire

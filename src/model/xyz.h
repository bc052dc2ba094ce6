// Import of XYZ files: atoms with fractional coordinates and their cell, without symmetry.
#pragma once

#include "model/cell.h"
#include "model/generate.h"

namespace zire {

struct TextReader;

struct XyzData {
  CellParams cell;
  GenAtomList atoms;  // newest first
};

// Reads an XYZ file: the atom lines, then a line with "[" and the atom count with the six
// lattice constants. Fails with a message naming the file and the line for a count that is
// negative or larger than the atom lines before the "[" line, and for a word where a number
// belongs.
XyzData ReadXyzFile(TextReader& in);

// Reads "XYZ\" + XyzFileName; replaces CellParams and GenAtomList. The reading is a stage
// of its own once the file is open.
inline constexpr const char* kImportingXyz = "Importing XYZ data !";
Status ImportXyz(const StageNotice& notice = [](const std::string&) {});

}  // namespace zire

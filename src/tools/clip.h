// Clip mode: clicked atoms leave the picture and go, one line each, into the XYZ file
// "clip.xyz" of the working directory, which ends with the cell constants.
#pragma once

#include <string>
#include <string_view>

#include "model/cell.h"  // CellParams

namespace zire {

inline constexpr std::string_view kClipFileName = "clip.xyz";

// The atom line of atom n of the table: x, y, z F(8,4), element I(4), two blanks, label;
// ended with CR LF.
std::string ClipAtomLine(int atom);
// The marker line and the parameter line for `count` atoms of the cell.
std::string ClipTrailer(int count, const CellParams& cell);

// Runs clip mode until Escape, until every atom has been clipped, or until a click finds no
// shown atom left.
void ClipMode();

}  // namespace zire

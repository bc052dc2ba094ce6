// Radius sets: the five sets of element radii of the radii file "SYSTEM\ionradii.dat".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/element_table.h"  // kElementCount

namespace zire {

inline constexpr std::string_view kRadiiPath = "SYSTEM\\ionradii.dat";
inline constexpr int kRadiiSetCount = 5;

// The set names as the menu shows them, top to bottom (column 1..5 of the file).
std::string_view RadiiSetName(int set);

// Sets every element radius to column `set` (1..5) of the radii file: on line Z, after a
// name field of up to 7 characters, the set-th number. Reads `set` numbers and never looks
// at the ones after. When the file is missing, has fewer than 106 lines, or a line has fewer
// than `set` numbers or a malformed one before them, nothing changes and the result is
// false.
bool ReadRadiiSet(int set);
// The same from the file's text, into `radii` (index Z - 1).
bool ParseRadiiSet(std::string_view text, int set, std::array<float, kElementCount>& radii);

}  // namespace zire

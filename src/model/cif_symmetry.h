// Symmetry for the CIF reader, through gemmi: the operations of a Hall symbol, and the space
// group of a name as databases write it or of an International Tables number, with the cell
// deciding the axes of a rhombohedral lattice. Kept to C++17, like the reader.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cif.h"

namespace zire {

struct NamedGroup {
  // The whole group of a space group of gemmi's table, in CloseGroup's order: closing it
  // gives it back unchanged, so a reader may take it as it is.
  std::vector<SymOp> ops;
  std::string name;  // gemmi's name of the setting ("R 3 c:H")
};

SymOp IdentityOp();
// Nothing for a symbol gemmi cannot read.
std::optional<std::vector<SymOp>> OperationsOfHall(const std::string& hall);
// Names as databases write them: a qualifier after ":" ("P 4/n :2"), a last word H, R, S
// (origin choice 1) or Z (origin choice 2) ("R -3 m H"), words in braces or brackets
// ("{rhombohedral axes}", "(origin choice 2)"), and CIF's subscript marks ("P 2~1~/c").
// Nothing for a name that is no space group.
std::optional<NamedGroup> GroupOfName(std::string_view name, const std::array<double, 6>& cell);
std::optional<NamedGroup> GroupOfNumber(int number, const std::array<double, 6>& cell);

}  // namespace zire

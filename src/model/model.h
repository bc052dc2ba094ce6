// The structure model: the one instance of every record of the model room.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/generate.h"
#include "model/spacegroup.h"

namespace zire {

struct ModelState {
  CellParams cell;
  AsymAtomList asymAtoms;    // newest first
  uint8_t sgSetting = 1;     // SgSetting
  std::string cellFileName;  // relative to CELL\, with its extension
  std::string xyzFileName;   // relative to XYZ\; empty for a structure from a cell file
  SgBlock sgBlock;
  // The operator lines of the selected block, as the table has them: they go from the table to
  // the generation in memory, so that runs sharing a working directory never meet.
  std::vector<std::string> sgOperators;
  CentringVectors centring;
  CellRange cellRange;
  GenAtomList genAtoms;  // newest first
  AtomTable atomTable;
  // Messages of the last generation or import that did not stop it (a shortened list, a
  // missing atomic weight, a report that could not be written).
  std::vector<std::string> warnings;
};

ModelState& Model();
void ResetModel();

}  // namespace zire

// The structure model (see model.h).
#include "model/model.h"

namespace zire {

namespace {
ModelState model;
}

ModelState& Model() {
  return model;
}

void ResetModel() {
  model.cell = CellParams{};
  model.asymAtoms.clear();
  model.sgSetting = 1;
  model.cellFileName.clear();
  model.xyzFileName.clear();
  model.sgBlock = SgBlock{};
  model.centring = CentringVectors{};
  model.cellRange = CellRange{};
  model.genAtoms.clear();
  ResetAtomTable(model.atomTable);
  model.warnings.clear();
}

}  // namespace zire

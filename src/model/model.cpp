// The structure model (see model.h).
#include "model/model.h"

#include "ui/message.h"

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

void ShowModelWarnings() {
  for (const std::string& text : model.warnings) ShowProblem(text);
}

}  // namespace zire

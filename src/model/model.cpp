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
  model = ModelState{};
}

}  // namespace zire

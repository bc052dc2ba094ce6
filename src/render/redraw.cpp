// The redraw (see redraw.h).
#include "render/redraw.h"

#include "device/clock.h"       // Delay
#include "render/render.h"      // DrawStructure
#include "settings/settings.h"  // CurrentSettings().RotationAngle
#include "view/view.h"          // BuildAtomTable, RotateView, View

namespace zire {

void Redraw(int rotationCode, int shiftCode, int sense) {
  BuildAtomTable();
  if (rotationCode > kNoRotation) RotateView(rotationCode, sense, CurrentSettings().RotationAngle);
  DrawStructure(rotationCode, shiftCode);
}

void StartStereo() {
  ViewState& v = View();
  v.StereoAngle = 3.0f;
  v.StereoZoom = v.Zoom / 2;
  Redraw(kRebuild);
  Delay(1000);
}

}  // namespace zire

// The redraw through which every command asks for a new picture.
#pragma once

#include "view/view.h"  // RedrawRotation, RedrawShift, RotationSense

namespace zire {

// A redraw for a RedrawRotation, a RedrawShift and a RotationSense (view/view.h). The atom
// table is built first where it is not.
void Redraw(int rotationCode, int shiftCode = kNoShift, int sense = kTurnPositive);

// Stereo from its start values (angle 3 degrees, half the zoom), drawn, then a second's pause.
void StartStereo();

}  // namespace zire

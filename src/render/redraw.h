// The redraw through which every command asks for a new picture.
#pragma once

namespace zire {

// rotationCode 0 none, 1..3 one step, 9 rebuild; shiftCode 0 none, 1..4 one shift step;
// sense 1 negative angle. The atom table is built first where it is not.
void Redraw(int rotationCode, int shiftCode, int sense);

// Stereo from its start values (angle 3 degrees, half the zoom), drawn, then a second's pause.
void StartStereo();

}  // namespace zire

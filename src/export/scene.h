// The export painter: the picture of the screen as a sketch (sketch.h), in the painter's order
// of the screen and the PostScript page, with the projection unrounded and the strokes smooth.
#pragma once

#include "export/export.h"  // PictureLabels
#include "export/sketch.h"

namespace zire {

// The picture area of the last drawing on the paper colour: atoms as shaded spheres in their
// element colours, bonds and connections in their colours, widths and line styles, the cell
// box, the axis cross and, when asked, the atom labels.
Sketch SketchScene(const PictureLabels& labels);

}  // namespace zire

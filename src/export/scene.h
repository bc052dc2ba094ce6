// The export painter: the picture of the screen drawn through cairo, in the painter's order of
// the screen and the PostScript page, with the projection unrounded and the strokes smooth.
#pragma once

#include <cairo.h>

#include "export/export.h"  // PictureSize, PictureLabels

namespace zire {

// Fills the surface of `size` with the paper colour and draws the picture area on it, scaled
// to fill it with its proportions kept and centred: atoms as shaded spheres in their element
// colours, bonds and connections in their colours, widths and line styles, the cell box, the
// axis cross and, when asked, the atom labels.
void DrawScene(cairo_t* cr, PictureSize size, const PictureLabels& labels);

}  // namespace zire

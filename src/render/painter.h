// The strokes of the structure drawing: an atom disc with its highlight, a bond or cell edge
// on its underlay. Picture-area coordinates; the caller selects the viewport.
#pragma once

#include "render/render.h"  // PixelPoint

namespace zire {

// A disc in `color` with a black outline; with `highlight` and r > 4 a random speckle of
// white pixels up and to the right of the centre.
void PaintAtom(PixelPoint at, int r, int color, bool highlight);

// A line on a three-pixel underlay in the paper colour, both in `style` (0..3).
void PaintLine(PixelPoint from, PixelPoint to, int style, int color, int paperColor);

}  // namespace zire

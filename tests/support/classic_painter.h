// The structure picture painted stroke over stroke from the farthest, with the plain drawing
// primitives: the reference that the covered painting of the structure drawing must match.
#pragma once

namespace zire::test {

// Paints the strokes of the last structure picture (render/painter.h: LastPicture) into the
// picture area: the paper, then every stroke from the farthest to the nearest, a highlight
// drawing the generator's numbers in turn, then the axis cross. The structure window is
// selected after, as after a drawing.
void PaintFarthestFirst();

}  // namespace zire::test

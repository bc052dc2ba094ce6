// The classic painter (see classic_painter.h): each stroke as the primitives draw it, one
// over the other.
#include "support/classic_painter.h"

#include "device/clock.h"
#include "device/graphics.h"
#include "device/picture_area.h"
#include "render/painter.h"
#include "ui/panels.h"

namespace zire::test {

namespace {

void PaintAtom(const PictureStrokes& picture, const Stroke& s) {
  const PixelPoint at = AtomCentre(picture, s.pass(), s.first);
  SetFillStyle(SolidFill, s.color);
  SetColor(0);
  FillEllipse(at.x, at.y, s.r, s.r);
  if (!s.marked()) return;
  RandomMark random = RandomNow();
  Speckle(at, s.r, random, [](int x, int y) { PutPixel(x, y, kSpeckleColor); });
  RandomMoveTo(random);
}

void PaintLine(const PictureStrokes& picture, const Stroke& s) {
  const LineEnds line = EndsOf(picture, s);
  SetColor(picture.paper);
  SetLineStyle(s.style, 0, ThickWidth);
  Line(line.from.x, line.from.y, line.to.x, line.to.y);
  SetColor(s.color);
  SetLineStyle(s.style, 0, NormWidth);
  Line(line.from.x, line.from.y, line.to.x, line.to.y);
  SetLineStyle(SolidLn, 0, NormWidth);
  if (s.kind == Stroke::Kind::kBond && s.marked()) PutPixel(line.from.x, line.from.y, 14);
}

}  // namespace

void PaintFarthestFirst() {
  const PictureStrokes& picture = LastPicture();
  UseStructureWindow();
  FillBar(kPictureLeft, Y(kPictureTop), kPictureRight, Y(kPictureBottom), picture.paper);
  UsePictureArea();
  for (const Stroke& s : picture.strokes) {
    if (s.kind == Stroke::Kind::kAtom) {
      PaintAtom(picture, s);
    } else {
      PaintLine(picture, s);
    }
  }
  DrawAxisCross();
  UseStructureWindow();
}

}  // namespace zire::test

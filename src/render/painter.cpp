// The strokes and the geometry of atoms and bonds (see painter.h and render.h).
#include "render/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "device/angles.h"           // Radians
#include "device/clock.h"            // Random
#include "device/graphics.h"         // FillEllipse, Line, PutPixel, ...
#include "model/model.h"             // Model().cell.c
#include "settings/element_table.h"  // RadiusOf
#include "settings/settings.h"       // RadiusFactor

namespace zire {

namespace {

// Cosine and sine of the whole degrees 0..359 of the highlight speckle.
struct DegreeTable {
  std::array<double, 360> cos{}, sin{};
  DegreeTable() {
    for (std::size_t w = 0; w < 360; ++w) {
      cos[w] = std::cos(Radians(static_cast<double>(w)));
      sin[w] = std::sin(Radians(static_cast<double>(w)));
    }
  }
};

const DegreeTable& Degrees() {
  static const DegreeTable table;
  return table;
}

void Speckle(PixelPoint at, int r) {
  const int h = RoundPixel(r / 3.0);
  const int cx = at.x + h;
  const int cy = at.y - h;
  const DegreeTable& deg = Degrees();
  auto step = [h](double unit) { return RoundPixel(Random(h) * unit); };
  for (int n = 0; n < r; ++n) {
    const auto w = static_cast<std::size_t>(Random(360));
    const double c = deg.cos[w], s = deg.sin[w];
    int x = step(c), y = step(s);
    PutPixel(cx + x, cy + y, 15);
    x = step(c), y = step(s);
    PutPixel(cx - x, cy + y, 15);
    x = step(c), y = step(s);
    PutPixel(cx - x, cy - y, 15);
    x = step(c), y = step(s);
    PutPixel(cx + x, cy - y, 15);
  }
}

int LimitRadius(double r) {
  if (!(r > 0)) return 0;
  return std::min(RoundPixel(r), kMaxAtomRadius);
}

}  // namespace

int AtomRadius(int element, float depth, float zoom) {
  const double c = Model().cell.c;
  const double r0 = static_cast<double>(RadiusOf(element)) * zoom *
                    static_cast<double>(CurrentSettings().RadiusFactor) * 20.0 / c;
  int r = LimitRadius(r0);
  bool visible = true;
  const double f = PerspectiveScale(depth, &visible);
  if (!visible) return 0;
  if (View().PerspectiveOn) r = LimitRadius(r * f);
  return r;
}

double BondRimShift(const ViewPoint& from, const ViewPoint& to, int r) {
  const double v1 = static_cast<double>(to[0]) - from[0];
  const double v2 = static_cast<double>(to[1]) - from[1];
  const double v3 = static_cast<double>(to[2]) - from[2];
  const double length = std::sqrt(v1 * v1 + v2 * v2 + v3 * v3);
  double phi = 1.0;
  if (length > 0) {
    const double q = std::clamp(v1 / length, -1.0, 1.0);  // rounding may step past +-1
    phi = (q == 0 || q >= 1) ? 0.0 : std::atan(std::sqrt(1 - q * q) / q);
  }
  return std::atan(phi) * r;
}

PixelPoint BondStart(PixelPoint at, PixelPoint p1, PixelPoint p2, double s) {
  const double dx = static_cast<double>(p2.x) - p1.x;
  const double dy = static_cast<double>(p2.y) - p1.y;
  double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) length = 1;
  const double x = std::trunc(at.x - 0.8 * s * (dx / length));
  const double y = std::trunc(at.y - 0.8 * s * (dy / length));
  return {static_cast<int>(x), static_cast<int>(y)};
}

void PaintAtom(PixelPoint at, int r, int color, bool highlight) {
  SetFillStyle(SolidFill, color);
  SetColor(0);
  FillEllipse(at.x, at.y, r, r);
  if (highlight && r > 4) Speckle(at, r);
}

void PaintLine(PixelPoint from, PixelPoint to, int style, int color, int paperColor) {
  SetColor(paperColor);
  SetLineStyle(style, 0, ThickWidth);
  Line(from.x, from.y, to.x, to.y);
  SetColor(color);
  SetLineStyle(style, 0, NormWidth);
  Line(from.x, from.y, to.x, to.y);
  SetLineStyle(SolidLn, 0, NormWidth);
}

}  // namespace zire

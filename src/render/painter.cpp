// The geometry of atoms and bonds (see render.h) and the strokes (see painter.h).
#include "render/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "device/angles.h"           // Radians
#include "device/clock.h"            // RandomMoveTo
#include "device/cover.h"            // StartCover, CoveredBox, CoverDisc, CoverLine, ...
#include "device/graphics.h"         // SetFillStyle
#include "model/model.h"             // Model().cell.c
#include "settings/element_table.h"  // RadiusOf
#include "settings/settings.h"       // RadiusFactor

namespace zire {

namespace {

int LimitRadius(double r) {
  if (!(r > 0)) return 0;
  return std::min(RoundPixel(r), kMaxAtomRadius);
}

// The radius before the perspective, in pixels.
double FlatRadius(int element, float zoom) {
  const double c = Model().cell.c;
  return static_cast<double>(RadiusOf(element)) * zoom *
         static_cast<double>(CurrentSettings().RadiusFactor) * 20.0 / c;
}

}  // namespace

int AtomRadius(int element, float depth, float zoom) {
  const double r0 = FlatRadius(element, zoom);
  int r = LimitRadius(r0);
  bool visible = true;
  const double f = PerspectiveScale(depth, &visible);
  if (!visible) return 0;
  if (View().PerspectiveOn) r = LimitRadius(r * f);
  return r;
}

double PlaneRadius(int element, float depth, float zoom) {
  const double r0 = FlatRadius(element, zoom);
  bool visible = true;
  const double f = PerspectiveScale(depth, &visible);
  const double r = View().PerspectiveOn ? r0 * f : r0;
  return visible && r > 0 ? std::min(r, static_cast<double>(kMaxAtomRadius)) : 0.0;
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

PlanePoint PlaneBondStart(PlanePoint at, PlanePoint p1, PlanePoint p2, double s) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) length = 1;
  return {at.x - 0.8 * s * (dx / length), at.y - 0.8 * s * (dy / length), at.visible};
}

PixelPoint BondStart(PixelPoint at, PixelPoint p1, PixelPoint p2, double s) {
  auto plane = [](PixelPoint p) {
    return PlanePoint{static_cast<double>(p.x), static_cast<double>(p.y)};
  };
  const PlanePoint start = PlaneBondStart(plane(at), plane(p1), plane(p2), s);
  return {static_cast<int>(std::trunc(start.x)), static_cast<int>(std::trunc(start.y))};
}

const DegreeTable& SpeckleDegrees() {
  static const DegreeTable table = [] {
    DegreeTable t;
    for (std::size_t w = 0; w < 360; ++w) {
      t.cos[w] = std::cos(Radians(static_cast<double>(w)));
      t.sin[w] = std::sin(Radians(static_cast<double>(w)));
    }
    return t;
  }();
  return table;
}

namespace {

// Speckle's rounded steps for the units 0..kPatternSpeckle - 1 of every degree: x along the
// pattern's rows, y eight bits a row.
struct PatternSteps {
  std::array<std::array<int8_t, kPatternSpeckle>, 360> x, y;
};

const PatternSteps& SpecklePatternSteps() {
  static const PatternSteps steps = [] {
    PatternSteps t;
    const DegreeTable& deg = SpeckleDegrees();
    for (std::size_t w = 0; w < 360; ++w) {
      for (std::size_t u = 0; u < kPatternSpeckle; ++u) {
        const int units = static_cast<int>(u);
        t.x[w][u] = static_cast<int8_t>(RoundPixelWithin(units * deg.cos[w]));
        t.y[w][u] = static_cast<int8_t>(8 * RoundPixelWithin(units * deg.sin[w]));
      }
    }
    return t;
  }();
  return steps;
}

}  // namespace

// The four pixels of a round as Speckle puts them, (cx + x1, cy + y2), (cx - x3, cy + y4),
// (cx - x5, cy - y6), (cx + x7, cy - y8), with the centre (cx, cy) at bit 9 (h - 1).
uint64_t SpecklePattern(int r, RandomMark& random) {
  const int h = RoundPixel(r / 3.0);
  const int centre = 9 * (h - 1);
  const PatternSteps& t = SpecklePatternSteps();
  const RandomRange units(h), degrees(360);
  uint64_t pattern = 0;
  for (int n = 0; n < r; ++n) {
    const std::array<uint32_t, 9> drawn = RandomSteps<9>(random);
    const auto w = static_cast<std::size_t>(degrees.Of(drawn[0]));
    const std::array<int8_t, kPatternSpeckle>& x = t.x[w];
    const std::array<int8_t, kPatternSpeckle>& y = t.y[w];
    auto step = [&](const std::array<int8_t, kPatternSpeckle>& steps, std::size_t k) {
      return static_cast<int>(steps[static_cast<std::size_t>(units.Of(drawn[k]))]);
    };
    pattern |= uint64_t{1} << (centre + step(x, 1) + step(y, 2));
    pattern |= uint64_t{1} << (centre - step(x, 3) + step(y, 4));
    pattern |= uint64_t{1} << (centre - step(x, 5) - step(y, 6));
    pattern |= uint64_t{1} << (centre + step(x, 7) - step(y, 8));
  }
  return pattern;
}

namespace {

// A picture's atoms read once: painting writes pixels through byte pointers, which may alias
// anything, so that what is read through the picture would be read anew at every stroke.
class PlacedAtoms {
 public:
  explicit PlacedAtoms(const PictureStrokes& picture) : picture_(picture) {
    for (std::size_t k = 0; k < 2; ++k) {
      const PassProjection& pass = picture.passes[k];
      atoms_[k] = pass.atoms.data();
      positions_[k] = pass.turnedAway ? pass.positions.data() : Model().atomTable.pos.data();
    }
  }
  const PictureStrokes& Picture() const { return picture_; }
  PixelPoint Centre(const Stroke& s, int atom) const {
    const ProjectedAtom& p = atoms_[static_cast<std::size_t>(s.pass())][atom - 1];
    return {p.X, p.Y};
  }
  LineEnds Ends(const Stroke& s) const {
    if (s.kind == Stroke::Kind::kEdge) {
      const PassProjection& pass = picture_.passes[static_cast<std::size_t>(s.pass())];
      const ProjectedPoint& a = pass.corners[static_cast<std::size_t>(s.first)];
      const ProjectedPoint& b = pass.corners[static_cast<std::size_t>(s.second)];
      return {{a.X, a.Y}, {b.X, b.Y}};
    }
    const PixelPoint p1 = Centre(s, s.first);
    const PixelPoint p2 = Centre(s, s.second);
    const ViewPoint* pos = positions_[static_cast<std::size_t>(s.pass())];
    const double shift = BondRimShift(pos[s.first], pos[s.second], s.r);
    return {BondStart(s.atSecond() ? p2 : p1, p1, p2, shift), s.atSecond() ? p1 : p2};
  }

 private:
  const PictureStrokes& picture_;
  std::array<const ProjectedAtom*, 2> atoms_{};
  std::array<const ViewPoint*, 2> positions_{};
};

}  // namespace

LineEnds EndsOf(const PictureStrokes& picture, const Stroke& s) {
  return PlacedAtoms(picture).Ends(s);
}

namespace {

constexpr int kOutlineColor = 0;
constexpr int kSearchedDotColor = 14;

// An atom's highlight, unless what is nearer hides the box it lies in: within h - 1 of
// (at.x + h, at.y - h), inside the disc's box.
void CoverSpeckle(const PlacedAtoms& placed, const Stroke& s, PixelPoint at) {
  const int h = RoundPixel(s.r / 3.0);
  const int left = at.x + 1, top = at.y - 2 * h + 1;
  if (CoveredBox(left, top, at.x + 2 * h - 1, at.y - 1)) return;
  RandomMark random = placed.Picture().speckles[static_cast<std::size_t>(s.second)];
  if (h <= kPatternSpeckle) {  // its pixels as one pattern: they all take the same ink
    return CoverPattern(left, top, SpecklePattern(s.r, random), kSpeckleColor);
  }
  std::array<std::array<int, 2>, 256> points;  // handed over a few rounds at a time
  std::size_t count = 0;
  Speckle(at, s.r, random, [&](int x, int y) {
    points[count++] = {x, y};
    if (count < points.size()) return;
    CoverPixels(points, kSpeckleColor);
    count = 0;
  });
  CoverPixels(std::span(points.data(), count), kSpeckleColor);
}

void CoverAtom(const PlacedAtoms& placed, const Stroke& s) {
  const PixelPoint at = placed.Centre(s, s.first);
  if (CoveredDisc(at.x, at.y, s.r)) return;
  if (s.marked()) CoverSpeckle(placed, s, at);
  CoverDisc(at.x, at.y, s.r, s.color, kOutlineColor);
}

// Where a bond's pixels lie before its rim shift is known: its start is the centre of its
// atom moved along the bond by 0.8 s, |s| < arctan(pi / 2) r, then cut towards zero, which
// moves it by less than a pixel on each axis it moves along at all. Along a row or a column
// the thick line stays on its three rows or columns; otherwise each of its pixels lies within
// 1.5 of the line from the start, so within 2.5 of the segment from 0.81 r behind the centre
// to the end (or 0.81 r beyond the centre, when the end is nearer).
bool BondHidden(const PlacedAtoms& placed, const Stroke& s) {
  const PixelPoint p1 = placed.Centre(s, s.first);
  const PixelPoint p2 = placed.Centre(s, s.second);
  const PixelPoint at = s.atSecond() ? p2 : p1;
  const PixelPoint end = s.atSecond() ? p1 : p2;
  const int reach = static_cast<int>(0.81 * s.r) + 1;  // of the start from the centre
  if (at.y == end.y) {
    return CoveredBox(std::min(at.x - reach, end.x), at.y - 1, std::max(at.x + reach, end.x),
                      at.y + 1);
  }
  if (at.x == end.x) {
    return CoveredBox(at.x - 1, std::min(at.y - reach, end.y), at.x + 1,
                      std::max(at.y + reach, end.y));
  }
  const double dx = end.x - at.x, dy = end.y - at.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double back = 0.81 * s.r, ahead = std::max(back, length);
  const double ux = dx / length, uy = dy / length;
  return CoveredNear(at.x - back * ux, at.y - back * uy, at.x + ahead * ux, at.y + ahead * uy, 2.5);
}

// The thick line from `from` to `to`: three rows or columns along them, else each pixel
// within 1.5 of the segment (half a pixel to the centre line, one across).
bool LineHidden(PixelPoint from, PixelPoint to) {
  if (from.y == to.y) return CoveredBox(from.x, from.y - 1, to.x, to.y + 1);
  if (from.x == to.x) return CoveredBox(from.x - 1, from.y, to.x + 1, to.y);
  return CoveredNear(from.x, from.y, to.x, to.y, 1.5);
}

void CoverStrokeLine(const PlacedAtoms& placed, const Stroke& s, int paper) {
  if (s.kind == Stroke::Kind::kBond && BondHidden(placed, s)) return;
  const LineEnds line = placed.Ends(s);
  if (LineHidden(line.from, line.to)) return;
  if (s.marked()) CoverPixel(line.from.x, line.from.y, kSearchedDotColor);
  CoverLine(line.from.x, line.from.y, line.to.x, line.to.y, s.style, s.color, paper);
}

}  // namespace

// On one thread: painted in two bands of rows on two threads, each picture came later at
// every size measured, as each thread has to take the freshly recorded strokes and the
// pixels' rows from the other one's cache.
void PaintNearestFirst(const PictureStrokes& picture) {
  StartCover(picture.paper);
  const PlacedAtoms placed(picture);
  const Stroke* const first = picture.strokes.data();
  for (const Stroke* s = first + picture.strokes.size(); s != first;) {
    --s;
    if (s->kind == Stroke::Kind::kAtom) {
      CoverAtom(placed, *s);
    } else {
      CoverStrokeLine(placed, *s, picture.paper);
    }
  }
  FinishCover(picture.paper);
  // The fill style the classic painter leaves: its last disc's colour, else the paper.
  const auto disc = std::find_if(picture.strokes.rbegin(), picture.strokes.rend(),
                                 [](const Stroke& s) { return s.kind == Stroke::Kind::kAtom; });
  SetFillStyle(SolidFill, disc != picture.strokes.rend() ? disc->color : picture.paper);
  RandomMoveTo(picture.randomAfter);
}

}  // namespace zire

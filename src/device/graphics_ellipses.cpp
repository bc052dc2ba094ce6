// Ellipses: arcs, ellipse outlines and filled ellipses, built row by row.
//
// The filled ellipse with radii rx, ry is the set of pixels (x, y) around its centre with
// x^2 / (rx + 1/2)^2 + y^2 / (ry + 1/2)^2 <= 1, which reaches exactly rx and ry along the
// axes. Its outline is the set of those pixels with a 4-neighbour outside it: an 8-connected
// curve that a 4-connected flood fill cannot cross. Both are built row by row.
#include <algorithm>  // std::min, std::max
#include <array>
#include <cmath>    // std::atan2, std::sqrt, std::fmod
#include <cstddef>  // std::size_t
#include <vector>

#include "device/angles.h"  // ArcDegrees
#include "device/graphics.h"
#include "device/graphics_ellipse_rows.h"
#include "device/graphics_internal.h"

namespace zire {

namespace raster {

i64 RowHalfWidth(i64 rx, i64 ry, i64 dy) {
  const i64 a = 2 * rx + 1;
  const i64 b = 2 * ry + 1;
  const i64 rhs = a * a * b * b - 4 * dy * dy * a * a;
  const i64 q = 4 * b * b;
  i64 x = static_cast<i64>(std::sqrt(static_cast<double>(rhs) / static_cast<double>(q)));
  while (x > 0 && x * x * q > rhs) --x;
  while ((x + 1) * (x + 1) * q <= rhs) ++x;
  return x;
}

const RowRun* CircleRuns(i64 r) {
  static std::array<std::vector<RowRun>, kTabledRadius + 1> tables;
  const auto at = static_cast<std::size_t>(r);
  std::vector<RowRun>& runs = tables[at];
  if (runs.empty()) {
    runs.resize(at + 1);
    i64 below = RowHalfWidth(r, r, r);  // the half-width of row dy + 1
    runs[at] = {0, below};
    for (i64 dy = r - 1; dy >= 0; --dy) {
      const i64 outer = RowHalfWidth(r, r, dy);
      runs[static_cast<std::size_t>(dy)] = {std::min(outer, below + 1), outer};
      below = outer;
    }
  }
  return runs.data();
}

}  // namespace raster

using namespace raster;

namespace {

// Which part of the outline an arc keeps: angles in degrees counter-clockwise from +x,
// measured on the ellipse's parameter so that the end points sit where cos and sin put them.
struct ArcRange {
  bool full;
  double start, span, tolerance;
  i64 rx, ry;
};

ArcRange MakeArcRange(int startAngle, int endAngle, i64 rx, i64 ry) {
  const i64 start = ((i64{startAngle} % 360) + 360) % 360;
  const i64 end = ((i64{endAngle} % 360) + 360) % 360;
  const i64 span = ((end - start) % 360 + 360) % 360;
  const i64 sweep = i64{endAngle} - startAngle;
  ArcRange arc{};
  arc.full = sweep >= 360 || (span == 0 && sweep != 0) || (rx == 0 && ry == 0);
  arc.start = static_cast<double>(start);
  arc.span = static_cast<double>(span);
  // Half a pixel of the rim, so that the pixels at the end angles are kept.
  arc.tolerance = ArcDegrees(0.5 / static_cast<double>(std::max<i64>({rx, ry, 1})));
  arc.rx = rx;
  arc.ry = ry;
  return arc;
}

// (x, up) is a pixel offset from the centre with up growing upwards.
bool ArcKeeps(const ArcRange& arc, i64 x, i64 up) {
  if (arc.full) return true;
  const double fx = static_cast<double>(x);
  const double fy = static_cast<double>(up);
  const double t = (arc.rx > 0 && arc.ry > 0) ? std::atan2(fy * static_cast<double>(arc.rx),
                                                           fx * static_cast<double>(arc.ry))
                                              : std::atan2(fy, fx);
  const double degrees = ArcDegrees(t);
  const double from = std::fmod(degrees - arc.start + 720.0, 360.0);
  return from <= arc.span + arc.tolerance || from >= 360.0 - arc.tolerance;
}

// One outline pixel at screen (x, y); thick outlines grow across the run direction: up and
// down where the row run is flat, sideways where the outline is steep.
void PlotRim(const Box& clip, i64 x, i64 y, bool flat, bool thick, uint8_t ink) {
  Plot(clip, x, y, ink);
  if (!thick) return;
  if (flat) {
    Plot(clip, x, y - 1, ink);
    Plot(clip, x, y + 1, ink);
  } else {
    Plot(clip, x - 1, y, ink);
    Plot(clip, x + 1, y, ink);
  }
}

// The outline (or the part of it that the arc keeps) around screen centre (cx, cy).
void DrawEllipseOutline(const Box& clip, i64 cx, i64 cy, const EllipseRows& rows,
                        const ArcRange& arc, bool thick, uint8_t ink) {
  const i64 ry = rows.Ry();
  const int grow = thick ? 1 : 0;
  // Rows just outside the clip box can still reach into it when thick.
  const i64 top = std::max(cy - ry, clip.top - grow);
  const i64 bottom = std::min(cy + ry, clip.bottom + grow);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    const i64 dy = rowY < cy ? cy - rowY : rowY - cy;
    const RowRun run = rows.Run(dy);
    const bool flat = dy == ry || run.outer > run.inner;
    if (arc.full && !thick) {
      FillSpan(clip, rowY, cx + run.inner, cx + run.outer, ink);
      FillSpan(clip, rowY, cx - run.outer, cx - run.inner, ink);
      continue;
    }
    const i64 up = cy - rowY;
    for (const i64 side : {i64{1}, i64{-1}}) {
      // Only the pixels of the run that can reach the clip box.
      const i64 lowX =
          std::max(run.inner, side > 0 ? clip.left - grow - cx : cx - clip.right - grow);
      const i64 highX =
          std::min(run.outer, side > 0 ? clip.right + grow - cx : cx - clip.left + grow);
      for (i64 x = lowX; x <= highX; ++x) {
        if (ArcKeeps(arc, side * x, up)) PlotRim(clip, cx + side * x, rowY, flat, thick, ink);
      }
    }
  }
}

void DrawEllipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 rx = ClampedRadius(xRadius);
  const i64 ry = ClampedRadius(yRadius);
  DrawEllipseOutline(clip, ScreenX(x), ScreenY(y), EllipseRows(rx, ry),
                     MakeArcRange(startAngle, endAngle, rx, ry), gState.thickness == ThickWidth,
                     Ink(gState.color));
}

}  // namespace

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
  DrawEllipse(x, y, startAngle, endAngle, radius, radius);
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  DrawEllipse(x, y, startAngle, endAngle, xRadius, yRadius);
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 rx = ClampedRadius(xRadius);
  const i64 ry = ClampedRadius(yRadius);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(rx, ry);
  const uint8_t fill = Ink(gState.fillColor);
  const i64 top = std::max(cy - ry, clip.top);
  const i64 bottom = std::min(cy + ry, clip.bottom);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    // The inside of the row: the pixels between its two outline runs.
    const i64 inner = rows.Run(rowY < cy ? cy - rowY : rowY - cy).inner;
    if (inner > 0) FillSpan(clip, rowY, cx - inner + 1, cx + inner - 1, fill);
  }
  DrawEllipseOutline(clip, cx, cy, rows, MakeArcRange(0, 360, rx, ry),
                     gState.thickness == ThickWidth, Ink(gState.color));
}

}  // namespace zire

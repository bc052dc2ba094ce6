// Lines: the line pen, Bresenham's line with clipping and patterns, relative lines and
// rectangles.
#include <algorithm>  // std::min, std::max
#include <cstddef>    // std::ptrdiff_t

#include "device/graphics.h"
#include "device/graphics_internal.h"
#include "device/graphics_line_steps.h"

namespace zire {

using namespace raster;

namespace {

struct Pen {
  uint8_t ink;
  unsigned pattern;  // 16 bits, bit 15 for the first pixel
  bool thick;        // three pixels across the major axis
};

Pen CurrentPen() {
  return {Ink(gState.color), LinePattern(gState.lineStyle, gState.linePattern),
          gState.thickness == ThickWidth};
}

// Solid horizontal and vertical lines, the common case, as spans.
bool DrawStraightLine(const Box& clip, i64 x1, i64 y1, i64 x2, i64 y2, const Pen& pen) {
  if (pen.pattern != 0xFFFF || (x1 != x2 && y1 != y2)) return false;
  const int spread = pen.thick ? 1 : 0;
  if (y1 == y2) {
    for (int k = -spread; k <= spread; ++k) FillSpan(clip, y1 + k, x1, x2, pen.ink);
    return true;
  }
  const i64 top = std::max(std::min(y1, y2), clip.top);
  const i64 bottom = std::min(std::max(y1, y2), clip.bottom);
  for (i64 y = top; y <= bottom; ++y) FillSpan(clip, y, x1 - spread, x1 + spread, pen.ink);
  return true;
}

// The line's steps (LineSteps) with the pen: straight through the framebuffer when every
// pixel is inside the clip box, else pixel by pixel clipped.
void DrawLine(const Box& clip, i64 x1, i64 y1, i64 x2, i64 y2, const Pen& pen) {
  if (DrawStraightLine(clip, x1, y1, x2, y2, pen)) return;
  const int spread = pen.thick ? 1 : 0;
  const LineSteps steps(clip, x1, y1, x2, y2, spread);
  if (steps.Empty()) return;
  const i64 acrossX = steps.XMajor() ? 0 : 1;
  const i64 acrossY = 1 - acrossX;
  const uint8_t ink = pen.ink;
  if (steps.Inside()) {
    const std::ptrdiff_t across = steps.XMajor() ? kScreenWidth : 1;
    uint8_t* const pixels = gState.pixels.data();
    steps.ForEach(pen.pattern, [&](i64, i64, i64 at) {
      uint8_t* const p = pixels + at;
      *p = ink;
      if (spread != 0) {
        p[-across] = ink;
        p[across] = ink;
      }
    });
    gState.dirty = true;
    return;
  }
  steps.ForEach(pen.pattern, [&](i64 x, i64 y, i64) {
    for (int k = -spread; k <= spread; ++k) Plot(clip, x + k * acrossX, y + k * acrossY, ink);
  });
}

}  // namespace

void MoveTo(int x, int y) {
  gState.curX = x;
  gState.curY = y;
}

void LineRel(int dx, int dy) {
  const int x = gState.curX;
  const int y = gState.curY;
  Line(x, y, x + dx, y + dy);
  MoveTo(x + dx, y + dy);
}

void Line(int x1, int y1, int x2, int y2) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  DrawLine(clip, ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2), CurrentPen());
}

// Thick rectangles get square outer corners: their top and bottom edges reach one pixel past
// the side edges, which cover the corner's other pixels.
void Rectangle(int left, int top, int right, int bottom) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const Box b = Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom));
  const Pen pen = CurrentPen();
  const i64 reach = pen.thick ? 1 : 0;
  DrawLine(clip, b.left - reach, b.top, b.right + reach, b.top, pen);
  DrawLine(clip, b.left - reach, b.bottom, b.right + reach, b.bottom, pen);
  DrawLine(clip, b.left, b.top, b.left, b.bottom, pen);
  DrawLine(clip, b.right, b.top, b.right, b.bottom, pen);
}

}  // namespace zire

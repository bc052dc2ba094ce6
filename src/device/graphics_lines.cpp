// Lines: the line pen, Bresenham's line with clipping and patterns, relative lines and
// rectangles.
#include <algorithm>  // std::min, std::max
#include <cstddef>    // std::ptrdiff_t

#include "device/graphics.h"
#include "device/graphics_internal.h"

namespace zire {

using namespace raster;

namespace {

__extension__ typedef __int128 i128;  // exact Bresenham start for far-away line ends

struct Pen {
  uint8_t ink;
  unsigned pattern;  // 16 bits, bit 15 for the first pixel
  bool thick;        // three pixels across the major axis
};

unsigned StylePattern() {
  switch (gState.lineStyle) {
    case DottedLn:
      return 0xCCCC;
    case CenterLn:
      return 0xFC78;
    case DashedLn:
      return 0xF8F8;
    case UserBitLn:
      return gState.linePattern & 0xFFFF;
    default:
      return 0xFFFF;
  }
}

Pen CurrentPen() {
  return {Ink(gState.color), StylePattern(), gState.thickness == ThickWidth};
}

bool PatternBit(unsigned pattern, i64 step) {
  return (pattern >> (15 - (step & 15))) & 1u;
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

// Bresenham's line from (x1, y1) to (x2, y2), both ends included. Step i along the major
// axis has the minor offset i * minor / major rounded half up, computed exactly at the first
// visible step, so a clipped line has the pixels of the whole one and the pattern keeps its
// phase. Only the steps inside the clip box are visited.
void DrawLine(const Box& clip, i64 x1, i64 y1, i64 x2, i64 y2, const Pen& pen) {
  if (DrawStraightLine(clip, x1, y1, x2, y2, pen)) return;
  const i64 dx = x2 - x1;
  const i64 dy = y2 - y1;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const i64 a1 = xMajor ? x1 : y1;
  const i64 b1 = xMajor ? y1 : x1;
  const i64 da = xMajor ? dx : dy;
  const i64 db = xMajor ? dy : dx;
  const i64 sa = da < 0 ? -1 : 1;
  const i64 sb = db < 0 ? -1 : 1;
  const i64 na = da * sa;
  const i64 nb = db * sb;
  const i64 aLow = xMajor ? clip.left : clip.top;
  const i64 aHigh = xMajor ? clip.right : clip.bottom;
  const i64 bLow = xMajor ? clip.top : clip.left;
  const i64 bHigh = xMajor ? clip.bottom : clip.right;

  const i64 first = std::max<i64>(0, sa > 0 ? aLow - a1 : a1 - aHigh);
  const i64 last = std::min(na, sa > 0 ? aHigh - a1 : a1 - aLow);
  if (first > last) return;

  const i64 den = 2 * na;  // 0 only for a single point
  auto offsetAt = [&](i64 step, i64* remainder) {
    if (den == 0) {
      *remainder = 0;
      return i64{0};
    }
    const i128 num = i128{2} * step * nb + na;
    *remainder = static_cast<i64>(num % den);
    return static_cast<i64>(num / den);
  };
  i64 rem = 0;
  i64 lastRem = 0;
  i64 offset = offsetAt(first, &rem);
  const i64 bFirst = b1 + sb * offset;
  const i64 bLast = b1 + sb * offsetAt(last, &lastRem);
  const int spread = pen.thick ? 1 : 0;
  const bool solid = pen.pattern == 0xFFFF;

  if (std::min(bFirst, bLast) - spread >= bLow && std::max(bFirst, bLast) + spread <= bHigh) {
    // Every visited pixel is inside: walk the framebuffer by index without further checks.
    const std::ptrdiff_t majorStep = xMajor ? sa : sa * kScreenWidth;
    const std::ptrdiff_t minorStep = xMajor ? sb * kScreenWidth : sb;
    const std::ptrdiff_t across = xMajor ? kScreenWidth : 1;
    const i64 a = a1 + sa * first;
    std::ptrdiff_t at = xMajor ? bFirst * kScreenWidth + a : a * kScreenWidth + bFirst;
    uint8_t* const pixels = gState.pixels.data();
    for (i64 i = first; i <= last; ++i) {
      if (solid || PatternBit(pen.pattern, i)) {
        pixels[at] = pen.ink;
        if (spread != 0) {
          pixels[at - across] = pen.ink;
          pixels[at + across] = pen.ink;
        }
      }
      at += majorStep;
      rem += 2 * nb;
      if (rem >= den && den > 0) {
        rem -= den;
        at += minorStep;
      }
    }
    gState.dirty = true;
    return;
  }

  for (i64 i = first; i <= last; ++i) {
    const i64 a = a1 + sa * i;
    const i64 b = b1 + sb * offset;
    if ((sb > 0 && b - spread > bHigh) || (sb < 0 && b + spread < bLow)) break;
    if (solid || PatternBit(pen.pattern, i)) {
      for (int k = -spread; k <= spread; ++k) {
        if (xMajor) {
          Plot(clip, a, b + k, pen.ink);
        } else {
          Plot(clip, b + k, a, pen.ink);
        }
      }
    }
    rem += 2 * nb;
    if (den > 0 && rem >= den) {
      rem -= den;
      ++offset;
    }
  }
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

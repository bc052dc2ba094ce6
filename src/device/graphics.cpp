// Graphics: the software rasteriser behind graphics.h, drawing palette indices into the
// 640 x 480 framebuffer of the one GraphicsState.
//
// Every primitive opens the same way: translate its coordinates by the viewport origin,
// intersect with the clip box (the viewport when clipping is on, else the screen), return if
// that is empty, then work on screen pixels. Coordinates are widened to 64 bits on the way,
// so no input can overflow.
#include "device/graphics.h"

#include <algorithm>  // std::min, std::max, std::swap
#include <cmath>      // std::atan2, std::sqrt, std::fmod
#include <cstddef>    // std::ptrdiff_t, std::size_t
#include <cstring>    // std::memset
#include <memory>     // std::construct_at, std::destroy_at
#include <utility>    // std::pair

#include "device/angles.h"  // ArcDegrees

namespace zire {
namespace {

using i64 = long long;
__extension__ typedef __int128 i128;  // exact Bresenham start for far-away line ends

GraphicsState gState;  // the device room's one drawing state

// A box of screen pixels, corners included.
struct Box {
  i64 left, top, right, bottom;
};

constexpr Box kScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

bool IsEmpty(const Box& b) {
  return b.left > b.right || b.top > b.bottom;
}

bool Contains(const Box& b, i64 x, i64 y) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A box from two corners given in any order.
Box Normalised(i64 x1, i64 y1, i64 x2, i64 y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Where drawing may change pixels.
Box ClipBox() {
  const GraphicsState& g = gState;
  if (!g.vpClip) return kScreen;
  return Intersect({g.vpLeft, g.vpTop, g.vpRight, g.vpBottom}, kScreen);
}

// Viewport-relative to screen coordinates.
i64 ScreenX(int x) {
  return i64{x} + gState.vpLeft;
}
i64 ScreenY(int y) {
  return i64{y} + gState.vpTop;
}

uint8_t Ink(int color) {
  return static_cast<uint8_t>(color & 0x0F);
}

uint8_t* PixelAt(i64 x, i64 y) {
  return gState.pixels.data() + static_cast<std::ptrdiff_t>(y * kScreenWidth + x);
}

void Plot(const Box& clip, i64 x, i64 y, uint8_t ink) {
  if (!Contains(clip, x, y)) return;
  *PixelAt(x, y) = ink;
  gState.dirty = true;
}

// Row y from x1 to x2 (any order), clipped.
void FillSpan(const Box& clip, i64 y, i64 x1, i64 x2, uint8_t ink) {
  if (y < clip.top || y > clip.bottom) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, clip.left);
  x2 = std::min(x2, clip.right);
  if (x1 > x2) return;
  std::memset(PixelAt(x1, y), ink, static_cast<std::size_t>(x2 - x1 + 1));
  gState.dirty = true;
}

void FillBox(const Box& clip, const Box& box, uint8_t ink) {
  const Box b = Intersect(box, clip);
  if (IsEmpty(b)) return;
  for (i64 y = b.top; y <= b.bottom; ++y) FillSpan(b, y, b.left, b.right, ink);
}

// ---------------------------------------------------------------------------------------
// Lines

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

// ---------------------------------------------------------------------------------------
// Ellipses
//
// The filled ellipse with radii rx, ry is the set of pixels (x, y) around its centre with
// x^2 / (rx + 1/2)^2 + y^2 / (ry + 1/2)^2 <= 1, which reaches exactly rx and ry along the
// axes. Its outline is the set of those pixels with a 4-neighbour outside it: an 8-connected
// curve that a 4-connected flood fill cannot cross. Both are built row by row.

constexpr i64 kMaxRadius = 16383;  // keeps the row arithmetic inside 64 bits

i64 ClampRadius(int r) {
  const i64 v = r < 0 ? -i64{r} : i64{r};
  return std::min(v, kMaxRadius);
}

// Half-width of row dy (0 <= dy <= ry) of the filled ellipse: the largest x with
// 4 x^2 B^2 + 4 dy^2 A^2 <= A^2 B^2, where A = 2 rx + 1 and B = 2 ry + 1.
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

// The half-widths of one ellipse's rows, tabled for the usual small radii.
struct EllipseRows {
  static constexpr i64 kTabled = 256;
  i64 rx, ry;
  std::array<i64, kTabled + 1> table;

  EllipseRows(i64 xRadius, i64 yRadius) : rx(xRadius), ry(yRadius) {
    if (ry > kTabled) return;
    for (i64 dy = 0; dy <= ry; ++dy) table[static_cast<std::size_t>(dy)] = RowHalfWidth(rx, ry, dy);
  }
  i64 Width(i64 dy) const {
    return ry > kTabled ? RowHalfWidth(rx, ry, dy) : table[static_cast<std::size_t>(dy)];
  }
};

// The outline pixels of one quadrant row: x from inner to outer.
struct RowRun {
  i64 inner, outer;
};

RowRun OutlineRun(const EllipseRows& rows, i64 dy) {
  const i64 outer = rows.Width(dy);
  if (dy == rows.ry) return {0, outer};
  return {std::min(outer, rows.Width(dy + 1) + 1), outer};
}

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
  const i64 ry = rows.ry;
  const int grow = thick ? 1 : 0;
  // Rows just outside the clip box can still reach into it when thick.
  const i64 top = std::max(cy - ry, clip.top - grow);
  const i64 bottom = std::min(cy + ry, clip.bottom + grow);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    const i64 dy = rowY < cy ? cy - rowY : rowY - cy;
    const RowRun run = OutlineRun(rows, dy);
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
  const i64 rx = ClampRadius(xRadius);
  const i64 ry = ClampRadius(yRadius);
  DrawEllipseOutline(clip, ScreenX(x), ScreenY(y), EllipseRows(rx, ry),
                     MakeArcRange(startAngle, endAngle, rx, ry), gState.thickness == ThickWidth,
                     Ink(gState.color));
}

// ---------------------------------------------------------------------------------------
// Images

constexpr std::size_t kImageHeader = 4;  // width, height: 16 bits each, little-endian
constexpr i64 kMaxImageSide = 65535;

struct ImageShape {
  i64 width, height, rowBytes;
};

ImageShape ShapeOf(int left, int top, int right, int bottom) {
  const Box b = Normalised(left, top, right, bottom);
  const i64 w = std::min(b.right - b.left + 1, kMaxImageSide);
  const i64 h = std::min(b.bottom - b.top + 1, kMaxImageSide);
  return {w, h, (w + 1) / 2};
}

void PutWord(std::vector<uint8_t>& bytes, std::size_t at, i64 value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

i64 GetWord(const std::vector<uint8_t>& bytes, std::size_t at) {
  return i64{bytes[at]} | (i64{bytes[at + 1]} << 8);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// State

GraphicsState& Graphics() {
  return gState;
}

void ResetGraphics() {
  std::destroy_at(&gState);
  std::construct_at(&gState);
}

int GetMaxX() {
  return kScreenWidth - 1;
}
int GetMaxY() {
  return kScreenHeight - 1;
}

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  if (left < 0 || top < 0 || right > GetMaxX() || bottom > GetMaxY() || left > right ||
      top > bottom) {
    return;  // an invalid viewport leaves the current one, as the classic library does
  }
  GraphicsState& g = gState;
  g.vpLeft = left;
  g.vpTop = top;
  g.vpRight = right;
  g.vpBottom = bottom;
  g.vpClip = clip;
  g.curX = 0;
  g.curY = 0;
}

void ClearViewPort() {
  GraphicsState& g = gState;
  FillBox(kScreen, {g.vpLeft, g.vpTop, g.vpRight, g.vpBottom}, 0);
  g.curX = 0;
  g.curY = 0;
}

void ClearDevice() {
  gState.pixels.fill(0);
  gState.dirty = true;
  gState.curX = 0;
  gState.curY = 0;
}

void SetColor(int color) {
  gState.color = Ink(color);
}
int GetColor() {
  return gState.color;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
  gState.lineStyle = (style >= SolidLn && style <= UserBitLn) ? style : SolidLn;
  gState.linePattern = pattern & 0xFFFF;
  gState.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetFillStyle(int pattern, int color) {
  gState.fillColor = pattern == EmptyFill ? gState.background : Ink(color);
}

// ---------------------------------------------------------------------------------------
// Lines and boxes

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

void Bar(int left, int top, int right, int bottom) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  FillBox(clip, Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)),
          Ink(gState.fillColor));
}

// ---------------------------------------------------------------------------------------
// Arcs, ellipses, fills

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
  DrawEllipse(x, y, startAngle, endAngle, radius, radius);
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  DrawEllipse(x, y, startAngle, endAngle, xRadius, yRadius);
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 rx = ClampRadius(xRadius);
  const i64 ry = ClampRadius(yRadius);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(rx, ry);
  const uint8_t fill = Ink(gState.fillColor);
  const i64 top = std::max(cy - ry, clip.top);
  const i64 bottom = std::min(cy + ry, clip.bottom);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    // The inside of the row: the pixels between its two outline runs.
    const i64 inner = OutlineRun(rows, rowY < cy ? cy - rowY : rowY - cy).inner;
    if (inner > 0) FillSpan(clip, rowY, cx - inner + 1, cx + inner - 1, fill);
  }
  DrawEllipseOutline(clip, cx, cy, rows, MakeArcRange(0, 360, rx, ry),
                     gState.thickness == ThickWidth, Ink(gState.color));
}

// Scan-line fill with an explicit stack: every pixel 4-connected to the seed that is not of
// the border colour takes the fill colour. A visited map keeps it finite whatever the colours.
void FloodFill(int x, int y, int borderColor) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 seedX = ScreenX(x);
  const i64 seedY = ScreenY(y);
  const uint8_t border = Ink(borderColor);
  if (!Contains(clip, seedX, seedY) || *PixelAt(seedX, seedY) == border) return;

  const i64 width = clip.right - clip.left + 1;
  std::vector<uint8_t> seen(static_cast<std::size_t>(width * (clip.bottom - clip.top + 1)), 0);
  auto seenAt = [&](i64 px, i64 py) -> uint8_t& {
    return seen[static_cast<std::size_t>((py - clip.top) * width + (px - clip.left))];
  };
  auto open = [&](i64 px, i64 py) { return *PixelAt(px, py) != border && !seenAt(px, py); };
  const uint8_t fill = Ink(gState.fillColor);

  std::vector<std::pair<i64, i64>> stack{{seedX, seedY}};
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if (!open(px, py)) continue;
    i64 lx = px;
    i64 rx = px;
    while (lx > clip.left && open(lx - 1, py)) --lx;
    while (rx < clip.right && open(rx + 1, py)) ++rx;
    for (i64 sx = lx; sx <= rx; ++sx) seenAt(sx, py) = 1;
    FillSpan(clip, py, lx, rx, fill);
    for (const i64 ny : {py - 1, py + 1}) {
      if (ny < clip.top || ny > clip.bottom) continue;
      bool inRun = false;
      for (i64 sx = lx; sx <= rx; ++sx) {
        const bool o = open(sx, ny);
        if (o && !inRun) stack.emplace_back(sx, ny);
        inRun = o;
      }
    }
  }
}

void PutPixel(int x, int y, int color) {
  Plot(ClipBox(), ScreenX(x), ScreenY(y), Ink(color));
}

int GetPixel(int x, int y) {
  const i64 sx = ScreenX(x);
  const i64 sy = ScreenY(y);
  return Contains(kScreen, sx, sy) ? *PixelAt(sx, sy) : 0;
}

// ---------------------------------------------------------------------------------------
// Text

void SetTextStyle(int /*font: only the built-in 8 x 8 font*/, int direction, int charSize) {
  gState.textDirection = direction == VertDir ? VertDir : HorizDir;
  gState.textSize = std::clamp(charSize, 1, 10);
}

void OutTextXY(int x, int y, std::string_view text) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 size = gState.textSize;
  const bool vertical = gState.textDirection == VertDir;
  const i64 ox = ScreenX(x);
  const i64 oy = ScreenY(y);
  const i64 count = static_cast<i64>(text.size());
  const uint8_t ink = Ink(gState.color);
  for (i64 k = 0; k < count; ++k) {
    const std::array<uint8_t, 8>& glyph =
        Glyph(static_cast<uint8_t>(text[static_cast<std::size_t>(k)]));
    for (i64 row = 0; row < 8; ++row) {
      for (i64 col = 0; col < 8; ++col) {
        if (((glyph[static_cast<std::size_t>(row)] >> (7 - col)) & 1) == 0) continue;
        // Glyph row and column to the top left of the pixel's size x size block.
        const i64 px = vertical ? ox + (row - 8) * size : ox + (k * 8 + col) * size;
        const i64 py = vertical ? oy + ((count - k) * 8 - col - 1) * size : oy + row * size;
        FillBox(clip, {px, py, px + size - 1, py + size - 1}, ink);
      }
    }
  }
}

int TextWidth(std::string_view text) {
  const i64 width = static_cast<i64>(text.size()) * 8 * gState.textSize;
  return static_cast<int>(std::min<i64>(width, 1 << 30));
}

int TextHeight(std::string_view /*text*/) {
  return 8 * gState.textSize;
}

// ---------------------------------------------------------------------------------------
// Images

unsigned ImageSize(int left, int top, int right, int bottom) {
  const ImageShape s = ShapeOf(left, top, right, bottom);
  return static_cast<unsigned>(kImageHeader + static_cast<std::size_t>(s.rowBytes * s.height));
}

void GetImage(int left, int top, int right, int bottom, std::vector<uint8_t>& image) {
  const ImageShape s = ShapeOf(left, top, right, bottom);
  const Box b = Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom));
  image.assign(ImageSize(left, top, right, bottom), 0);
  PutWord(image, 0, s.width);
  PutWord(image, 2, s.height);
  for (i64 r = 0; r < s.height; ++r) {
    uint8_t* out = image.data() + kImageHeader + static_cast<std::size_t>(r * s.rowBytes);
    for (i64 c = 0; c < s.width; ++c) {
      const i64 sx = b.left + c;
      const i64 sy = b.top + r;
      if (!Contains(kScreen, sx, sy)) continue;  // outside the screen reads as 0
      const uint8_t v = *PixelAt(sx, sy);
      out[c / 2] = static_cast<uint8_t>(out[c / 2] | ((c % 2 == 0) ? v << 4 : v));
    }
  }
}

// A short or damaged image draws the whole rows it holds and nothing more.
void PutImage(int left, int top, const std::vector<uint8_t>& image) {
  const Box clip = ClipBox();
  if (IsEmpty(clip) || image.size() < kImageHeader) return;
  const i64 width = GetWord(image, 0);
  const i64 rowBytes = (width + 1) / 2;
  if (rowBytes == 0) return;
  const i64 held = static_cast<i64>(image.size() - kImageHeader) / rowBytes;
  const i64 height = std::min(GetWord(image, 2), held);
  const i64 ox = ScreenX(left);
  const i64 oy = ScreenY(top);
  const i64 firstRow = std::max<i64>(0, clip.top - oy);
  const i64 lastRow = std::min(height - 1, clip.bottom - oy);
  const i64 firstCol = std::max<i64>(0, clip.left - ox);
  const i64 lastCol = std::min(width - 1, clip.right - ox);
  if (firstRow > lastRow || firstCol > lastCol) return;
  for (i64 r = firstRow; r <= lastRow; ++r) {
    const uint8_t* in = image.data() + kImageHeader + static_cast<std::size_t>(r * rowBytes);
    uint8_t* out = PixelAt(ox + firstCol, oy + r);
    for (i64 c = firstCol; c <= lastCol; ++c) {
      const uint8_t packed = in[c / 2];
      out[c - firstCol] = static_cast<uint8_t>((c % 2 == 0) ? packed >> 4 : packed & 0x0F);
    }
  }
  gState.dirty = true;
}

}  // namespace zire

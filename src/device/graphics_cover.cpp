// Drawing from the nearest stroke to the farthest (see cover.h): one bit a screen pixel says
// whether it is covered; spans test and set 64 pixels a word.
#include <array>
#include <bit>    // std::countr_zero, std::countr_one
#include <cmath>  // std::isfinite
#include <cstddef>
#include <cstdint>
#include <utility>  // std::swap

#include "device/cover.h"
#include "device/graphics.h"
#include "device/graphics_ellipse_rows.h"
#include "device/graphics_internal.h"
#include "device/graphics_line_steps.h"

namespace zire {

using namespace raster;

namespace {

constexpr i64 kWords = (kScreenWidth + 63) / 64;  // words of a row

struct CoverState {
  Box clip{0, 0, -1, -1};
  std::array<uint64_t, kScreenHeight * kWords> bits{};
};

CoverState cover;

uint64_t* RowBits(i64 y) {
  return cover.bits.data() + y * kWords;
}

// Bits lo..hi (0..63) of a word.
uint64_t BitRange(i64 lo, i64 hi) {
  return (~uint64_t{0} << lo) & (~uint64_t{0} >> (63 - hi));
}

// The pixels x1..x2 of a row that are not covered yet, as word masks: covers them and paints
// each uncovered run in `ink`. x1 <= x2, both inside the clip box.
void CoverRun(i64 y, i64 x1, i64 x2, uint8_t ink) {
  uint64_t* const bits = RowBits(y);
  uint8_t* const row = PixelAt(0, y);
  for (i64 w = x1 >> 6; w <= x2 >> 6; ++w) {
    const i64 base = w * 64;
    const uint64_t want = BitRange(std::max(x1, base) - base, std::min(x2, base + 63) - base);
    uint64_t open = want & ~bits[w];
    if (open == 0) continue;
    bits[w] |= want;
    while (open != 0) {
      const int lo = std::countr_zero(open);
      const int length = std::countr_one(open >> lo);
      uint8_t* const p = row + base + lo;
      for (int k = 0; k < length; ++k) p[k] = ink;
      open &= length + lo >= 64 ? 0 : ~uint64_t{0} << (lo + length);
    }
  }
}

// A span of row y in screen pixels, clipped.
void CoverSpan(i64 y, i64 x1, i64 x2, uint8_t ink) {
  const Box& clip = cover.clip;
  if (y < clip.top || y > clip.bottom) return;
  x1 = std::max(x1, clip.left);
  x2 = std::min(x2, clip.right);
  if (x1 <= x2) CoverRun(y, x1, x2, ink);
}

void CoverPoint(i64 x, i64 y, uint8_t ink) {
  if (!Contains(cover.clip, x, y)) return;
  uint64_t& word = RowBits(y)[x >> 6];
  const uint64_t bit = uint64_t{1} << (x & 63);
  if ((word & bit) != 0) return;
  word |= bit;
  *PixelAt(x, y) = ink;
}

bool RowCovered(i64 y, i64 x1, i64 x2) {
  const uint64_t* const bits = RowBits(y);
  for (i64 w = x1 >> 6; w <= x2 >> 6; ++w) {
    const i64 base = w * 64;
    const uint64_t want = BitRange(std::max(x1, base) - base, std::min(x2, base + 63) - base);
    if ((bits[w] & want) != want) return false;
  }
  return true;
}

// v rounded down and up within lo - 1 .. hi + 1, where the clip box keeps lo >= 0: the
// conversion that cuts towards zero rounds down there.
i64 FloorWithin(double v, i64 lo, i64 hi) {
  const double clamped =
      std::clamp(v, static_cast<double>(lo) - 1, static_cast<double>(hi) + 1) + 1;
  return static_cast<i64>(clamped) - 1;
}
i64 CeilWithin(double v, i64 lo, i64 hi) {
  const i64 down = FloorWithin(v, lo, hi);
  return static_cast<double>(down) < v && down <= hi ? down + 1 : down;
}

}  // namespace

void StartCover() {
  cover.clip = ClipBox();
  cover.bits.fill(0);
}

bool CoveredBox(int left, int top, int right, int bottom) {
  const Box b = Intersect(Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)),
                          cover.clip);
  if (IsEmpty(b)) return true;
  for (i64 y = b.top; y <= b.bottom; ++y) {
    if (!RowCovered(y, b.left, b.right)) return false;
  }
  return true;
}

bool CoveredDisc(int x, int y, int r) {
  const Box& clip = cover.clip;
  const i64 radius = ClampedRadius(r);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(radius, radius);
  const i64 top = std::max(cy - radius, clip.top);
  const i64 bottom = std::min(cy + radius, clip.bottom);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    const i64 outer = rows.Run(rowY < cy ? cy - rowY : rowY - cy).outer;
    const i64 left = std::max(cx - outer, clip.left);
    const i64 right = std::min(cx + outer, clip.right);
    if (left <= right && !RowCovered(rowY, left, right)) return false;
  }
  return true;
}

// Row by row: the part of the segment within `reach` of the row, and the pixels within
// `reach` of that part. Rounding outwards keeps every pixel that may be near enough.
bool CoveredNear(double x1, double y1, double x2, double y2, double reach) {
  const Box& clip = cover.clip;
  x1 += static_cast<double>(ScreenX(0)), x2 += static_cast<double>(ScreenX(0));
  y1 += static_cast<double>(ScreenY(0)), y2 += static_cast<double>(ScreenY(0));
  if (!(std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2))) {
    return false;
  }
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  reach += 1e-6;  // the rounding of the caller's segment
  const i64 top = std::max(clip.top, FloorWithin(y1 - reach, clip.top, clip.bottom));
  const i64 bottom = std::min(clip.bottom, CeilWithin(y2 + reach, clip.top, clip.bottom));
  const double slope = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0;  // x a row along the segment
  const double xLow = std::min(x1, x2), xHigh = std::max(x1, x2);
  for (i64 y = top; y <= bottom; ++y) {
    // The part of the segment within reach of the row, and its ends' x.
    const double ya = std::max(y1, static_cast<double>(y) - reach);
    const double yb = std::min(y2, static_cast<double>(y) + reach);
    if (ya > yb) continue;
    double xa = xLow, xb = xHigh;
    if (y2 > y1) {
      xa = std::clamp(x1 + (ya - y1) * slope, xLow, xHigh);
      xb = std::clamp(x1 + (yb - y1) * slope, xLow, xHigh);
      if (xa > xb) std::swap(xa, xb);
    }
    const i64 left = std::max(clip.left, FloorWithin(xa - reach, clip.left, clip.right));
    const i64 right = std::min(clip.right, CeilWithin(xb + reach, clip.left, clip.right));
    if (left <= right && !RowCovered(y, left, right)) return false;
  }
  return true;
}

void CoverPixel(int x, int y, int color) {
  CoverPoint(ScreenX(x), ScreenY(y), Ink(color));
}

// The rows of FillEllipse's circle: the outline runs and the inside between them are
// disjoint, so their order does not matter.
void CoverDisc(int x, int y, int r, int fill, int outline) {
  const Box& clip = cover.clip;
  const i64 radius = ClampedRadius(r);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(radius, radius);
  const uint8_t inside = Ink(fill);
  const uint8_t rim = Ink(outline);
  const i64 top = std::max(cy - radius, clip.top);
  const i64 bottom = std::min(cy + radius, clip.bottom);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    const RowRun run = rows.Run(rowY < cy ? cy - rowY : rowY - cy);
    if (run.inner > 0) CoverSpan(rowY, cx - run.inner + 1, cx + run.inner - 1, inside);
    CoverSpan(rowY, cx + run.inner, cx + run.outer, rim);
    CoverSpan(rowY, cx - run.outer, cx - run.inner, rim);
  }
}

// The thick underlay's steps: the thin line's pixels are their centres (clipped alike), and
// the underlay shows only beside them, across the major axis.
void CoverLine(int x1, int y1, int x2, int y2, int style, int color, int underlay) {
  const LineSteps steps(cover.clip, ScreenX(x1), ScreenY(y1), ScreenX(x2), ScreenY(y2), 1);
  if (steps.Empty()) return;
  const i64 acrossX = steps.XMajor() ? 0 : 1;
  const i64 acrossY = 1 - acrossX;
  const uint8_t ink = Ink(color);
  const uint8_t under = Ink(underlay);
  steps.ForEach(LinePattern(style, 0), [&](i64 x, i64 y, i64) {
    CoverPoint(x, y, ink);
    CoverPoint(x - acrossX, y - acrossY, under);
    CoverPoint(x + acrossX, y + acrossY, under);
  });
}

void FinishCover(int color) {
  const Box& clip = cover.clip;
  if (IsEmpty(clip)) return;
  for (i64 y = clip.top; y <= clip.bottom; ++y) CoverRun(y, clip.left, clip.right, Ink(color));
  gState.dirty = true;
}

}  // namespace zire

// Drawing from the nearest stroke to the farthest (see cover.h). One bit a screen pixel says
// whether it is covered, 64 pixels a word. One bit an 8 x 8 tile says that every pixel of it
// in the clip box is: a stroke marks the tiles of its box that it has filled, and a test of a
// region reads a bit a tile where it can, eight rows at once.
#include <algorithm>  // std::min, std::max, std::clamp
#include <array>
#include <bit>    // std::countr_zero, std::countr_one
#include <cmath>  // std::isfinite
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>  // std::swap

#include "device/cover.h"
#include "device/graphics.h"
#include "device/graphics_ellipse_rows.h"
#include "device/graphics_internal.h"
#include "device/graphics_line_steps.h"

namespace zire {

using namespace raster;

namespace {

constexpr i64 kWords = (kScreenWidth + 63) / 64;              // words of a row of pixels
constexpr i64 kTile = 8;                                      // pixels a side
constexpr i64 kTileWords = (kScreenWidth / kTile + 63) / 64;  // words of a row of tiles

struct CoverState {
  Box clip{0, 0, -1, -1};
  std::array<uint64_t, kScreenHeight * kWords> pixels{};
  std::array<uint64_t, kScreenHeight / kTile * kTileWords> tiles{};
};

CoverState cover;

uint64_t* PixelRow(i64 y) {
  return cover.pixels.data() + y * kWords;
}

uint64_t* TileRow(i64 ty) {
  return cover.tiles.data() + ty * kTileWords;
}

// Bits lo..hi (0..63) of a word.
uint64_t BitRange(i64 lo, i64 hi) {
  return (~uint64_t{0} << lo) & (~uint64_t{0} >> (63 - hi));
}

// Bits x1..x2 (x1 <= x2) of a row of words are all set.
bool AllSet(const uint64_t* row, i64 x1, i64 x2) {
  const i64 w1 = x1 >> 6, w2 = x2 >> 6;
  if (w1 == w2) {
    const uint64_t want = BitRange(x1 & 63, x2 & 63);
    return (row[w1] & want) == want;
  }
  if ((~row[w1] & (~uint64_t{0} << (x1 & 63))) != 0) return false;
  for (i64 w = w1 + 1; w < w2; ++w) {
    if (~row[w] != 0) return false;
  }
  return (~row[w2] & (~uint64_t{0} >> (63 - (x2 & 63)))) == 0;
}

// Pixels x1..x2 (x1 <= x2, inside the clip box) of row y are covered.
bool SpanCovered(i64 y, i64 x1, i64 x2) {
  return AllSet(PixelRow(y), x1, x2);
}

// The tiles of tile row ty that hold pixels x1..x2 are full.
bool TilesFull(i64 ty, i64 x1, i64 x2) {
  return AllSet(TileRow(ty), x1 / kTile, x2 / kTile);
}

// Marks the tiles of box b that are full now.
void MarkFullTiles(const Box& box) {
  const Box& clip = cover.clip;
  const Box b = Intersect(box, clip);
  if (IsEmpty(b)) return;
  for (i64 ty = b.top / kTile; ty <= b.bottom / kTile; ++ty) {
    const i64 top = std::max(ty * kTile, clip.top);
    const i64 bottom = std::min(ty * kTile + kTile - 1, clip.bottom);
    uint64_t* const tiles = TileRow(ty);
    for (i64 tx = b.left / kTile; tx <= b.right / kTile; ++tx) {
      const uint64_t bit = uint64_t{1} << (tx & 63);
      if ((tiles[tx >> 6] & bit) != 0) continue;
      const i64 left = std::max(tx * kTile, clip.left);
      const i64 right = std::min(tx * kTile + kTile - 1, clip.right);
      bool full = true;
      for (i64 y = top; y <= bottom && full; ++y) full = SpanCovered(y, left, right);
      if (full) tiles[tx >> 6] |= bit;
    }
  }
}

struct Span {
  i64 left, right;  // empty when left > right
};

// A region of rows top..bottom inside the clip box is covered: row y of it is rowSpan(y),
// and bandSpan(y0, y1) holds the spans of rows y0..y1. A band of up to eight rows within one
// tile row whose tiles are full is passed at once.
template <class RowSpan, class BandSpan>
bool RegionCovered(i64 top, i64 bottom, RowSpan&& rowSpan, BandSpan&& bandSpan) {
  for (i64 y0 = top; y0 <= bottom;) {
    const i64 y1 = std::min(bottom, y0 / kTile * kTile + kTile - 1);
    const Span band = bandSpan(y0, y1);
    if (band.left <= band.right && !TilesFull(y0 / kTile, band.left, band.right)) {
      for (i64 y = y0; y <= y1; ++y) {
        const Span s = rowSpan(y);
        if (s.left <= s.right && !SpanCovered(y, s.left, s.right)) return false;
      }
    }
    y0 = y1 + 1;
  }
  return true;
}

// The pixels x1..x2 of a row that are not covered yet: covers them and paints each uncovered
// run in `ink`. x1 <= x2, both inside the clip box.
void CoverRun(i64 y, i64 x1, i64 x2, uint8_t ink) {
  uint64_t* const bits = PixelRow(y);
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

// A pixel inside the clip box.
void CoverInside(i64 x, i64 y, uint8_t ink) {
  uint64_t& word = PixelRow(y)[x >> 6];
  const uint64_t bit = uint64_t{1} << (x & 63);
  if ((word & bit) != 0) return;
  word |= bit;
  *PixelAt(x, y) = ink;
}

void CoverPoint(i64 x, i64 y, uint8_t ink) {
  if (Contains(cover.clip, x, y)) CoverInside(x, y, ink);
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

// The pixels within `reach` of a segment on both axes, row by row, rounded outwards; the
// segment in screen coordinates with y1 <= y2.
class NearSegment {
 public:
  NearSegment(double x1, double y1, double x2, double y2, double reach)
      : x1_(x1), y1_(y1), x2_(x2), y2_(y2), reach_(reach) {
    slope_ = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0;
    xLow_ = std::min(x1, x2);
    xHigh_ = std::max(x1, x2);
  }
  i64 Top() const { return FloorWithin(y1_ - reach_, cover.clip.top, cover.clip.bottom); }
  i64 Bottom() const { return CeilWithin(y2_ + reach_, cover.clip.top, cover.clip.bottom); }
  // The pixels within reach of the part of the segment between heights from..to.
  Span Near(double from, double to) const {
    const double ya = std::max(y1_, from - reach_);
    const double yb = std::min(y2_, to + reach_);
    if (ya > yb) return {1, 0};
    double xa = xLow_, xb = xHigh_;
    if (y2_ > y1_) {
      xa = std::clamp(x1_ + (ya - y1_) * slope_, xLow_, xHigh_);
      xb = std::clamp(x1_ + (yb - y1_) * slope_, xLow_, xHigh_);
      if (xa > xb) std::swap(xa, xb);
    }
    const Box& clip = cover.clip;
    return {std::max(clip.left, FloorWithin(xa - reach_, clip.left, clip.right)),
            std::min(clip.right, CeilWithin(xb + reach_, clip.left, clip.right))};
  }

 private:
  double x1_, y1_, x2_, y2_, reach_, slope_, xLow_, xHigh_;
};

}  // namespace

void StartCover() {
  cover.clip = ClipBox();
  cover.pixels.fill(0);
  cover.tiles.fill(0);
}

bool CoveredBox(int left, int top, int right, int bottom) {
  const Box b = Intersect(Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)),
                          cover.clip);
  if (IsEmpty(b)) return true;
  const Span span{b.left, b.right};
  return RegionCovered(
      b.top, b.bottom, [&](i64) { return span; }, [&](i64, i64) { return span; });
}

bool CoveredDisc(int x, int y, int r) {
  const Box& clip = cover.clip;
  const i64 radius = ClampedRadius(r);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(radius, radius);
  const i64 top = std::max(cy - radius, clip.top);
  const i64 bottom = std::min(cy + radius, clip.bottom);
  auto spanAt = [&](i64 dy) {
    const i64 outer = rows.Run(dy).outer;
    return Span{std::max(cx - outer, clip.left), std::min(cx + outer, clip.right)};
  };
  return RegionCovered(
      top, bottom, [&](i64 rowY) { return spanAt(rowY < cy ? cy - rowY : rowY - cy); },
      [&](i64 y0, i64 y1) {  // the widest row of the band
        return spanAt(y1 < cy ? cy - y1 : (y0 > cy ? y0 - cy : 0));
      });
}

bool CoveredNear(double x1, double y1, double x2, double y2, double reach) {
  x1 += static_cast<double>(ScreenX(0)), x2 += static_cast<double>(ScreenX(0));
  y1 += static_cast<double>(ScreenY(0)), y2 += static_cast<double>(ScreenY(0));
  if (!(std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2))) {
    return false;
  }
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const NearSegment near(x1, y1, x2, y2, reach + 1e-6);  // the rounding of the caller's segment
  const i64 top = std::max(cover.clip.top, near.Top());
  const i64 bottom = std::min(cover.clip.bottom, near.Bottom());
  return RegionCovered(
      top, bottom, [&](i64 y) { return near.Near(static_cast<double>(y), static_cast<double>(y)); },
      [&](i64 from, i64 to) {
        return near.Near(static_cast<double>(from), static_cast<double>(to));
      });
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
  MarkFullTiles({cx - radius, cy - radius, cx + radius, cy + radius});
}

// The thick underlay's steps: the thin line's pixels are their centres (clipped alike), and
// the underlay shows only beside them, across the major axis.
void CoverLine(int x1, int y1, int x2, int y2, int style, int color, int underlay) {
  const i64 sx1 = ScreenX(x1), sy1 = ScreenY(y1), sx2 = ScreenX(x2), sy2 = ScreenY(y2);
  const LineSteps steps(cover.clip, sx1, sy1, sx2, sy2, 1);
  if (steps.Empty()) return;
  const i64 acrossX = steps.XMajor() ? 0 : 1;
  const i64 acrossY = 1 - acrossX;
  const uint8_t ink = Ink(color);
  const uint8_t under = Ink(underlay);
  auto walk = [&](auto point) {
    steps.ForEach(LinePattern(style, 0), [&](i64 x, i64 y, i64) {
      point(x, y, ink);
      point(x - acrossX, y - acrossY, under);
      point(x + acrossX, y + acrossY, under);
    });
  };
  if (steps.Inside()) {
    walk(CoverInside);
  } else {
    walk(CoverPoint);
  }
  const Box box = Normalised(sx1, sy1, sx2, sy2);
  MarkFullTiles({box.left - 1, box.top - 1, box.right + 1, box.bottom + 1});
}

void FinishCover(int color) {
  const Box& clip = cover.clip;
  if (IsEmpty(clip)) return;
  for (i64 y = clip.top; y <= clip.bottom; ++y) CoverRun(y, clip.left, clip.right, Ink(color));
  gState.dirty = true;
}

}  // namespace zire

// What the covered drawing has covered (see cover.h): a region is tested against the coverage
// mask (graphics_cover_mask.h) a word of a row at a time; where a band of eight rows is
// wider than a word or two, a bit a tile first.
#include <algorithm>  // std::min, std::max, std::clamp
#include <array>
#include <cmath>  // std::isfinite
#include <cstddef>
#include <cstdint>
#include <utility>  // std::swap

#include "device/cover.h"
#include "device/graphics_cover_mask.h"
#include "device/graphics_ellipse_rows.h"
#include "device/graphics_internal.h"

namespace zire {

using namespace raster;

namespace {

// Pixels x1..x2 (x1 <= x2, inside the clip box) of row y are covered.
bool SpanCovered(const CoverState& c, i64 y, i64 x1, i64 x2) {
  return AllSet(PixelRow(c, y), x1, x2);
}

// Pixels x1..x2 (x1 <= x2, inside the clip box) of rows y0..y1 are covered: a box narrow
// enough for one or two words tests a row in one step.
bool RowsCovered(const CoverState& c, i64 y0, i64 y1, i64 x1, i64 x2) {
  const i64 w1 = x1 >> 6, w2 = x2 >> 6;
  const uint64_t* p = PixelRow(c, y0) + w1;
  if (w1 == w2) {
    const uint64_t want = BitRange(x1 & 63, x2 & 63);
    for (i64 y = y0; y <= y1; ++y, p += kWords) {
      if ((*p & want) != want) return false;
    }
    return true;
  }
  if (w2 == w1 + 1) {
    const uint64_t first = ~uint64_t{0} << (x1 & 63), last = ~uint64_t{0} >> (63 - (x2 & 63));
    for (i64 y = y0; y <= y1; ++y, p += kWords) {
      if ((p[0] & first) != first || (p[1] & last) != last) return false;
    }
    return true;
  }
  for (i64 y = y0; y <= y1; ++y) {
    if (!SpanCovered(c, y, x1, x2)) return false;
  }
  return true;
}

// The tiles of tile row ty that hold pixels x1..x2 are full: those of them that may have
// become full since they were last looked at are marked first.
bool TilesFull(const CoverState& c, i64 ty, i64 x1, i64 x2) {
  const auto stale =
      static_cast<uint16_t>(c.staleTiles[static_cast<std::size_t>(ty)] & StaleWords(x1, x2));
  if (stale != 0) MarkFullTiles(ty, stale);
  return AllSet(TileRow(c, ty), x1 >> kTileShift, x2 >> kTileShift);
}

struct Span {
  i64 left, right;  // empty when left > right
};

// A region of rows top..bottom inside the clip box is covered: row y of it is rowSpan(y),
// and bandSpan(y0, y1) holds the spans of rows y0..y1. A band of up to eight rows within one
// tile row whose tiles are full is passed at once.
template <class RowSpan, class BandSpan>
bool RegionCovered(const CoverState& c, i64 top, i64 bottom, RowSpan&& rowSpan,
                   BandSpan&& bandSpan) {
  for (i64 y0 = top; y0 <= bottom;) {
    const i64 y1 = std::min(bottom, y0 | (kTile - 1));
    const Span band = bandSpan(y0, y1);
    if (band.left <= band.right && !TilesFull(c, y0 >> kTileShift, band.left, band.right)) {
      for (i64 y = y0; y <= y1; ++y) {
        const Span s = rowSpan(y);
        if (s.left <= s.right && !SpanCovered(c, y, s.left, s.right)) return false;
      }
    }
    y0 = y1 + 1;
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

// The pixels within `reach` of a segment on both axes, row by row, rounded outwards; the
// segment in screen coordinates with y1 <= y2.
class NearSegment {
 public:
  NearSegment(const Box& clip, double x1, double y1, double x2, double y2, double reach)
      : clip_(clip), x1_(x1), y1_(y1), x2_(x2), y2_(y2), reach_(reach) {
    slope_ = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0;
    xLow_ = std::min(x1, x2);
    xHigh_ = std::max(x1, x2);
  }
  i64 Top() const { return FloorWithin(y1_ - reach_, clip_.top, clip_.bottom); }
  i64 Bottom() const { return CeilWithin(y2_ + reach_, clip_.top, clip_.bottom); }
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
    return {std::max(clip_.left, FloorWithin(xa - reach_, clip_.left, clip_.right)),
            std::min(clip_.right, CeilWithin(xb + reach_, clip_.left, clip_.right))};
  }

 private:
  const Box& clip_;
  double x1_, y1_, x2_, y2_, reach_, slope_, xLow_, xHigh_;
};

// A small disc whose columns lie inside the clip box, rows top..bottom of it: each row's
// mask moved to the disc's left column, in one word or across two.
bool SmallDiscCovered(const CoverState& c, i64 cx, i64 cy, i64 r, i64 top, i64 bottom) {
  const SmallDiscRow* row = SmallDiscRows(r) + (top - (cy - r));
  const i64 left = cx - r;
  const i64 shift = left & 63;
  const uint64_t* p = PixelRow(c, top) + (left >> 6);
  const SmallDiscRow* const end = row + (bottom - top + 1);
  if (shift + 2 * r < 64) {  // four rows a test, their missing pixels gathered
    for (; end - row >= 4; p += 4 * kWords, row += 4) {
      const uint64_t missing =
          ((row[0].pixels << shift) & ~p[0]) | ((row[1].pixels << shift) & ~p[kWords]) |
          ((row[2].pixels << shift) & ~p[2 * kWords]) | ((row[3].pixels << shift) & ~p[3 * kWords]);
      if (missing != 0) return false;
    }
    for (; row != end; p += kWords, ++row) {
      const uint64_t want = row->pixels << shift;
      if ((*p & want) != want) return false;
    }
    return true;
  }
  for (; row != end; p += kWords, ++row) {  // shift > 0 here
    const uint64_t low = row->pixels << shift, high = row->pixels >> (64 - shift);
    if ((p[0] & low) != low || (p[1] & high) != high) return false;
  }
  return true;
}

}  // namespace

namespace {

using DiscRows = std::array<SmallDiscRow, 2 * kSmallDisc + 1>;
using DiscRowTable = std::array<DiscRows, kSmallDisc + 1>;

// A radius's rows, made the first time it is drawn, into zero-initialised storage: a run
// touches the pages of the radii it draws only. Out of line, so that the callers' way to rows
// made keeps its few registers. The drawing runs on one thread.
constinit DiscRowTable discRows{};
constinit std::array<bool, kSmallDisc + 1> discRowsMade{};

[[gnu::noinline, gnu::cold]] void MakeDiscRows(i64 radius) {
  const RowRun* runs = CircleRuns(radius);
  DiscRows& rows = discRows[static_cast<std::size_t>(radius)];
  for (i64 k = 0; k <= 2 * radius; ++k) {
    const RowRun run = runs[k < radius ? radius - k : k - radius];  // inner <= outer <= r
    rows[static_cast<std::size_t>(k)] = {
        BitRange(radius - run.outer, radius + run.outer),
        run.inner > 0 ? BitRange(radius - run.inner + 1, radius + run.inner - 1) : 0};
  }
  discRowsMade[static_cast<std::size_t>(radius)] = true;
}

}  // namespace

const SmallDiscRow* raster::SmallDiscRows(i64 r) {
  const auto k = static_cast<std::size_t>(r);
  if (!discRowsMade[k]) [[unlikely]]
    MakeDiscRows(r);
  return discRows[k].data();
}

namespace {

// The `rows` rows of a box from p, its first row's first word: test(a, b, c, d) says whether
// the box's words of those four rows are all covered. Four rows a test; the last test takes
// its last row again where fewer are left.
template <class Test>
bool FourRowsATest(const uint64_t* p, i64 rows, Test&& test) {
  constexpr i64 k4 = 4 * kWords;
  i64 k = 0;
  for (; k + 4 <= rows; k += 4, p += k4) {
    if (!test(p, p + kWords, p + 2 * kWords, p + 3 * kWords)) return false;
  }
  if (k == rows) return true;
  const i64 left = rows - k - 1;  // rows after p's: 0..2
  return test(p, p + std::min<i64>(left, 1) * kWords, p + std::min<i64>(left, 2) * kWords,
              p + left * kWords);
}

// A box wider than two words: band by band within the tile rows, where a band of four rows or
// more whose tiles are full is passed at once. Out of line, so that the narrow boxes' way
// keeps its few registers; the box comes in registers, not through memory.
[[gnu::noinline]] bool CoveredWideBox(i64 left, i64 top, i64 right, i64 bottom) {
  const CoverState& c = cover;
  for (i64 y0 = top; y0 <= bottom;) {
    const i64 y1 = std::min(bottom, y0 | (kTile - 1));
    if (y1 - y0 < 3 || !TilesFull(c, y0 >> kTileShift, left, right)) {
      if (!RowsCovered(c, y0, y1, left, right)) return false;
    }
    y0 = y1 + 1;
  }
  return true;
}

}  // namespace

// A box within two words of its rows, the usual box of a line, takes a test four rows.
bool CoveredBox(int left, int top, int right, int bottom) {
  const CoverState& c = cover;
  const Box b =
      Intersect(Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)), c.clip);
  if (IsEmpty(b)) return true;
  const i64 w1 = b.left >> 6, w2 = b.right >> 6;
  if (w2 - w1 > 1) return CoveredWideBox(b.left, b.top, b.right, b.bottom);
  const uint64_t* p = PixelRow(c, b.top) + w1;
  const i64 rows = b.bottom - b.top + 1;
  if (w1 == w2) {
    const uint64_t want = BitRange(b.left & 63, b.right & 63);
    return FourRowsATest(
        p, rows,
        [want](const uint64_t* a, const uint64_t* b1, const uint64_t* b2, const uint64_t* b3) {
          return (*a & *b1 & *b2 & *b3 & want) == want;
        });
  }
  const uint64_t first = ~uint64_t{0} << (b.left & 63);
  const uint64_t last = ~uint64_t{0} >> (63 - (b.right & 63));
  return FourRowsATest(
      p, rows,
      [first, last](const uint64_t* a, const uint64_t* b1, const uint64_t* b2, const uint64_t* b3) {
        return (a[0] & b1[0] & b2[0] & b3[0] & first) == first &&
               (a[1] & b1[1] & b2[1] & b3[1] & last) == last;
      });
}

namespace {

// A disc too wide for the small discs' way, or across the clip box's columns: row by row from
// the circle's half-widths, where a band whose tiles under its widest row are full is passed
// at once. Out of line, as CoveredWideBox.
[[gnu::noinline]] bool CoveredLargeDisc(const CoverState& c, const DiscOnScreen& disc) {
  const Box& clip = c.clip;
  const auto [radius, cx, cy, top, bottom] = disc;
  const EllipseRows rows(radius, radius);
  for (i64 y0 = top; y0 <= bottom;) {
    const i64 y1 = std::min(bottom, y0 | (kTile - 1));
    const i64 widest = rows.Run(y1 < cy ? cy - y1 : (y0 > cy ? y0 - cy : 0)).outer;
    const i64 a = std::max(cx - widest, clip.left), b = std::min(cx + widest, clip.right);
    if (a <= b && (y1 - y0 < 3 || !TilesFull(c, y0 >> kTileShift, a, b))) {
      for (i64 rowY = y0; rowY <= y1; ++rowY) {
        const i64 outer = rows.Run(rowY < cy ? cy - rowY : rowY - cy).outer;
        const i64 lo = std::max(cx - outer, clip.left), hi = std::min(cx + outer, clip.right);
        if (lo <= hi && !SpanCovered(c, rowY, lo, hi)) return false;
      }
    }
    y0 = y1 + 1;
  }
  return true;
}

}  // namespace

// A small disc inside the clip box's columns row by row from its masks; any other as
// CoveredLargeDisc.
bool CoveredDisc(int x, int y, int r) {
  const CoverState& c = cover;
  const DiscOnScreen disc(x, y, r, c.clip);
  if (disc.top > disc.bottom) return true;
  if (disc.Small(c.clip)) {
    return SmallDiscCovered(c, disc.cx, disc.cy, disc.radius, disc.top, disc.bottom);
  }
  return CoveredLargeDisc(c, disc);
}

bool CoveredNear(double x1, double y1, double x2, double y2, double reach) {
  const CoverState& c = cover;
  x1 += static_cast<double>(ScreenX(0)), x2 += static_cast<double>(ScreenX(0));
  y1 += static_cast<double>(ScreenY(0)), y2 += static_cast<double>(ScreenY(0));
  if (!(std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2))) {
    return false;
  }
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // reach a little more: the rounding of the caller's segment
  const NearSegment near(c.clip, x1, y1, x2, y2, reach + 1e-6);
  const i64 top = std::max(c.clip.top, near.Top());
  const i64 bottom = std::min(c.clip.bottom, near.Bottom());
  return RegionCovered(
      c, top, bottom,
      [&](i64 y) { return near.Near(static_cast<double>(y), static_cast<double>(y)); },
      [&](i64 from, i64 to) {
        return near.Near(static_cast<double>(from), static_cast<double>(to));
      });
}

}  // namespace zire

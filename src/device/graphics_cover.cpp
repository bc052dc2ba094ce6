// Drawing from the nearest stroke to the farthest (see cover.h). One bit a screen pixel says
// whether it is covered, 64 pixels a word. One bit an 8 x 8 tile says that every pixel of it
// in the clip box is: a disc marks the tiles of its box that are full once it is drawn, and a
// test of a region reads a bit a tile where it can, eight rows at once.
#include <algorithm>  // std::min, std::max, std::clamp
#include <array>
#include <bit>    // std::countr_zero, std::countr_one
#include <cmath>  // std::isfinite
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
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

constexpr i64 kWords = (kScreenWidth + 63) / 64;  // words of a row of pixels
constexpr i64 kTileShift = 3;                     // 8 pixels a side
constexpr i64 kTile = i64{1} << kTileShift;
constexpr i64 kTileWords = (kScreenWidth / kTile + 63) / 64;  // words of a row of tiles

struct CoverState {
  Box clip{0, 0, -1, -1};
  i64 bandTop = 0, bandBottom = kScreenHeight - 1;  // the rows this thread paints
  bool helper = false;  // a helper thread: leaves the shared graphics state alone
  std::array<uint64_t, kScreenHeight * kWords> pixels{};
  std::array<uint64_t, kScreenHeight / kTile * kTileWords> tiles{};
};

// Each thread that paints has a mask and rows of its own (see PaintInBands).
thread_local CoverState cover;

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

// Bits x1..x2 (x1 <= x2) of a row of words are all set: the usual span within one word
// takes one test, a longer one a test a word.
bool AllSetAcross(const uint64_t* row, i64 x1, i64 x2) {
  const i64 w1 = x1 >> 6, w2 = x2 >> 6;
  if ((~row[w1] & (~uint64_t{0} << (x1 & 63))) != 0) return false;
  for (i64 w = w1 + 1; w < w2; ++w) {
    if (~row[w] != 0) return false;
  }
  return (~row[w2] & (~uint64_t{0} >> (63 - (x2 & 63)))) == 0;
}

inline bool AllSet(const uint64_t* row, i64 x1, i64 x2) {
  if ((x1 >> 6) != (x2 >> 6)) return AllSetAcross(row, x1, x2);
  const uint64_t want = BitRange(x1 & 63, x2 & 63);
  return (row[x1 >> 6] & want) == want;
}

// Pixels x1..x2 (x1 <= x2, inside the clip box) of row y are covered.
bool SpanCovered(i64 y, i64 x1, i64 x2) {
  return AllSet(PixelRow(y), x1, x2);
}

// Pixels x1..x2 (x1 <= x2, inside the clip box) of rows y0..y1 are covered: a box narrow
// enough for one or two words tests a row in one step.
bool RowsCovered(i64 y0, i64 y1, i64 x1, i64 x2) {
  const i64 w1 = x1 >> 6, w2 = x2 >> 6;
  const uint64_t* p = PixelRow(y0) + w1;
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
    if (!SpanCovered(y, x1, x2)) return false;
  }
  return true;
}

// The tiles of tile row ty that hold pixels x1..x2 are full.
bool TilesFull(i64 ty, i64 x1, i64 x2) {
  return AllSet(TileRow(ty), x1 >> kTileShift, x2 >> kTileShift);
}

// Rows top..bottom of a region whose pixels lie in word w of their rows, between columns
// left..right: row y's pixels are the bits want(y) of the word. A band of four rows or more
// within one tile row whose tiles are full is passed at once.
template <class Want>
bool WordRowsCovered(i64 top, i64 bottom, i64 w, i64 left, i64 right, Want&& want) {
  for (i64 y0 = top; y0 <= bottom;) {
    const i64 y1 = std::min(bottom, y0 | (kTile - 1));
    if (y1 - y0 < 3 || !TilesFull(y0 >> kTileShift, left, right)) {
      const uint64_t* p = PixelRow(y0) + w;
      for (i64 y = y0; y <= y1; ++y, p += kWords) {
        const uint64_t bits = want(y);
        if ((*p & bits) != bits) return false;
      }
    }
    y0 = y1 + 1;
  }
  return true;
}

// Marks the tiles of box b that are full now: a word of a tile row's pixels is the AND of its
// rows, and a tile is full where its columns are set in that.
void MarkFullTiles(const Box& box) {
  const Box& clip = cover.clip;
  const Box b = Intersect(box, clip);
  if (IsEmpty(b)) return;
  for (i64 ty = b.top >> kTileShift; ty <= b.bottom >> kTileShift; ++ty) {
    const i64 top = std::max(ty * kTile, clip.top);
    const i64 bottom = std::min(ty * kTile + kTile - 1, clip.bottom);
    uint64_t* const tiles = TileRow(ty);
    for (i64 w = b.left >> 6; w <= b.right >> 6; ++w) {
      uint64_t all = ~uint64_t{0};
      const uint64_t* p = PixelRow(top) + w;
      for (i64 y = top; y <= bottom; ++y, p += kWords) all &= *p;
      const i64 last = std::min(b.right, w * 64 + 63) >> kTileShift;
      for (i64 tx = std::max(b.left, w * 64) >> kTileShift; tx <= last; ++tx) {
        const i64 left = std::max(tx * kTile, clip.left);
        const i64 right = std::min(tx * kTile + kTile - 1, clip.right);
        const uint64_t want = BitRange(left & 63, right & 63);
        if ((all & want) == want) tiles[tx >> 6] |= uint64_t{1} << (tx & 63);
      }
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
    const i64 y1 = std::min(bottom, y0 | (kTile - 1));
    const Span band = bandSpan(y0, y1);
    if (band.left <= band.right && !TilesFull(y0 >> kTileShift, band.left, band.right)) {
      for (i64 y = y0; y <= y1; ++y) {
        const Span s = rowSpan(y);
        if (s.left <= s.right && !SpanCovered(y, s.left, s.right)) return false;
      }
    }
    y0 = y1 + 1;
  }
  return true;
}

// Paints n > 0 pixels from p, eight, four or two at a time where it can: the last piece
// overlaps the one before rather than going pixel by pixel.
void Paint(uint8_t* p, int n, uint8_t ink) {
  auto pieces = [&](auto piece) {
    const auto pattern = static_cast<decltype(piece)>(0x0101010101010101u * ink);
    const int size = static_cast<int>(sizeof piece);
    for (int k = 0; k + size < n; k += size) std::memcpy(p + k, &pattern, sizeof piece);
    std::memcpy(p + n - size, &pattern, sizeof piece);
  };
  if (n >= 8) {
    pieces(uint64_t{});
  } else if (n >= 4) {
    pieces(uint32_t{});
  } else if (n >= 2) {
    pieces(uint16_t{});
  } else {
    *p = ink;
  }
}

// The pixels x1..x2 of row y (x1 <= x2, inside the clip box) that are not covered yet: covers
// them and hands each run of them to paint(a, b).
template <class PaintRun>
void CoverRuns(i64 y, i64 x1, i64 x2, PaintRun&& paint) {
  uint64_t* const bits = PixelRow(y);
  for (i64 w = x1 >> 6; w <= x2 >> 6; ++w) {
    const i64 base = w * 64;
    const uint64_t want = BitRange(std::max(x1, base) - base, std::min(x2, base + 63) - base);
    uint64_t open = want & ~bits[w];
    if (open == 0) continue;
    bits[w] |= want;
    while (open != 0) {
      const int lo = std::countr_zero(open);
      const int length = std::countr_one(open >> lo);
      paint(base + lo, base + lo + length - 1);
      open &= length + lo >= 64 ? 0 : ~uint64_t{0} << (lo + length);
    }
  }
}

// The uncovered pixels x1..x2 of row y in `ink`.
void CoverRun(i64 y, i64 x1, i64 x2, uint8_t ink) {
  uint8_t* const row = PixelAt(0, y);
  CoverRuns(y, x1, x2, [&](i64 a, i64 b) { Paint(row + a, static_cast<int>(b - a + 1), ink); });
}

// A pixel inside the clip box.
[[gnu::always_inline]] inline void CoverInside(i64 x, i64 y, uint8_t ink) {
  uint64_t& word = PixelRow(y)[x >> 6];
  const uint64_t bit = uint64_t{1} << (x & 63);
  if ((word & bit) != 0) return;
  word |= bit;
  *PixelAt(x, y) = ink;
}

[[gnu::always_inline]] inline void CoverPoint(i64 x, i64 y, uint8_t ink) {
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

// One row of FillEllipse's circle around screen column cx, clipped: the outline runs of
// `run` in `rim` and the inside between them in `fill`. The parts are disjoint, so each
// uncovered run of the row takes its colours part by part.
void CoverDiscRow(i64 y, i64 cx, RowRun run, uint8_t fill, uint8_t rim) {
  const Box& clip = cover.clip;
  const i64 left = std::max(cx - run.outer, clip.left);
  const i64 right = std::min(cx + run.outer, clip.right);
  if (left > right) return;
  const i64 insideLeft = cx - run.inner + 1, insideRight = cx + run.inner - 1;
  uint8_t* const row = PixelAt(0, y);
  CoverRuns(y, left, right, [&](i64 a, i64 b) {
    const i64 leftRim = std::min(b, insideLeft - 1);
    if (a <= leftRim) Paint(row + a, static_cast<int>(leftRim - a + 1), rim);
    const i64 from = std::max(a, insideLeft), to = std::min(b, insideRight);
    if (from <= to) Paint(row + from, static_cast<int>(to - from + 1), fill);
    const i64 rightRim = std::max(a, insideRight + 1);
    if (rightRim <= b) Paint(row + rightRim, static_cast<int>(b - rightRim + 1), rim);
  });
}

// The steps of a thick line that lies inside the clip box: the centre pixel and the two
// beside it across the major axis, found from the step's word, bit and framebuffer index.
template <bool kXMajor>
void CoverStepsInside(const LineSteps& steps, unsigned pattern, uint8_t ink, uint8_t under) {
  uint8_t* const pixels = gState.pixels.data();
  auto put = [pixels](uint64_t& word, uint64_t bit, i64 at, uint8_t i) {
    if ((word & bit) != 0) return;
    word |= bit;
    pixels[at] = i;
  };
  steps.ForEach(pattern, [&](i64 x, i64 y, i64 at) {
    uint64_t* const word = PixelRow(y) + (x >> 6);
    const uint64_t bit = uint64_t{1} << (x & 63);
    put(*word, bit, at, ink);
    if constexpr (kXMajor) {  // above and below: the same bit of the rows' words
      put(word[-kWords], bit, at - kScreenWidth, under);
      put(word[kWords], bit, at + kScreenWidth, under);
    } else {
      CoverInside(x - 1, y, under);
      CoverInside(x + 1, y, under);
    }
  });
}

}  // namespace

void raster::LimitCoverRows(i64 top, i64 bottom, bool helper) {
  cover.bandTop = top;
  cover.bandBottom = bottom;
  cover.helper = helper;
}

void StartCover() {
  cover.clip = ClipBox();
  cover.clip.top = std::max(cover.clip.top, cover.bandTop);
  cover.clip.bottom = std::min(cover.clip.bottom, cover.bandBottom);
  cover.pixels.fill(0);
  cover.tiles.fill(0);
}

CoverRows CoverBand() {
  auto relative = [](i64 y) { return static_cast<int>(y - gState.vpTop); };
  const Box whole = ClipBox();
  const bool part = cover.clip.top != whole.top || cover.clip.bottom != whole.bottom;
  if (IsEmpty(cover.clip)) return {1, 0, part};
  return {relative(cover.clip.top), relative(cover.clip.bottom), part};
}

// A box within one word of its rows takes a test a row; a wider one band by band within the
// tile rows, where a band of four rows or more whose tiles are full is passed at once.
bool CoveredBox(int left, int top, int right, int bottom) {
  const Box b = Intersect(Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)),
                          cover.clip);
  if (IsEmpty(b)) return true;
  if ((b.left >> 6) == (b.right >> 6)) {
    const uint64_t bits = BitRange(b.left & 63, b.right & 63);
    return WordRowsCovered(b.top, b.bottom, b.left >> 6, b.left, b.right,
                           [bits](i64) { return bits; });
  }
  for (i64 y0 = b.top; y0 <= b.bottom;) {
    const i64 y1 = std::min(b.bottom, y0 | (kTile - 1));
    if (y1 - y0 < 3 || !TilesFull(y0 >> kTileShift, b.left, b.right)) {
      if (!RowsCovered(y0, y1, b.left, b.right)) return false;
    }
    y0 = y1 + 1;
  }
  return true;
}

// Row by row, the rows' half-widths from the circle's table where it has one; a band whose
// tiles under its widest row are full is passed at once.
bool CoveredDisc(int x, int y, int r) {
  const Box& clip = cover.clip;
  const i64 radius = ClampedRadius(r);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(radius, radius);
  const i64 top = std::max(cy - radius, clip.top);
  const i64 bottom = std::min(cy + radius, clip.bottom);
  const i64 left = cx - radius, right = cx + radius;
  if (left >= clip.left && right <= clip.right && (left >> 6) == (right >> 6)) {
    const i64 centre = cx & 63;  // a disc within one word of its rows: one mask a row
    return WordRowsCovered(top, bottom, left >> 6, left, right, [&](i64 rowY) {
      const i64 outer = rows.Run(rowY < cy ? cy - rowY : rowY - cy).outer;
      return BitRange(centre - outer, centre + outer);
    });
  }
  for (i64 y0 = top; y0 <= bottom;) {
    const i64 y1 = std::min(bottom, y0 | (kTile - 1));
    const i64 widest = rows.Run(y1 < cy ? cy - y1 : (y0 > cy ? y0 - cy : 0)).outer;
    const i64 a = std::max(cx - widest, clip.left), b = std::min(cx + widest, clip.right);
    if (a <= b && (y1 - y0 < 3 || !TilesFull(y0 >> kTileShift, a, b))) {
      for (i64 rowY = y0; rowY <= y1; ++rowY) {
        const i64 outer = rows.Run(rowY < cy ? cy - rowY : rowY - cy).outer;
        const i64 lo = std::max(cx - outer, clip.left), hi = std::min(cx + outer, clip.right);
        if (lo <= hi && !SpanCovered(rowY, lo, hi)) return false;
      }
    }
    y0 = y1 + 1;
  }
  return true;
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

void CoverPixels(std::span<const std::array<int, 2>> points, int color) {
  const i64 left = ScreenX(0), top = ScreenY(0);
  const uint8_t ink = Ink(color);
  for (const auto& [x, y] : points) CoverPoint(left + x, top + y, ink);
}

// The rows of FillEllipse's circle.
void CoverDisc(int x, int y, int r, int fill, int outline) {
  const Box& clip = cover.clip;
  const i64 radius = ClampedRadius(r);
  const i64 cx = ScreenX(x);
  const i64 cy = ScreenY(y);
  const EllipseRows rows(radius, radius);
  const i64 top = std::max(cy - radius, clip.top);
  const i64 bottom = std::min(cy + radius, clip.bottom);
  for (i64 rowY = top; rowY <= bottom; ++rowY) {
    CoverDiscRow(rowY, cx, rows.Run(rowY < cy ? cy - rowY : rowY - cy), Ink(fill), Ink(outline));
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
  const unsigned pattern = LinePattern(style, 0);
  if (!steps.Inside()) {
    steps.ForEach(pattern, [&](i64 x, i64 y, i64) {
      CoverPoint(x, y, ink);
      CoverPoint(x - acrossX, y - acrossY, under);
      CoverPoint(x + acrossX, y + acrossY, under);
    });
  } else if (steps.XMajor()) {
    CoverStepsInside<true>(steps, pattern, ink, under);
  } else {
    CoverStepsInside<false>(steps, pattern, ink, under);
  }
}

void FinishCover(int color) {
  const Box& clip = cover.clip;
  if (IsEmpty(clip)) return;
  for (i64 y = clip.top; y <= clip.bottom; ++y) CoverRun(y, clip.left, clip.right, Ink(color));
  if (!cover.helper) gState.dirty = true;
}

}  // namespace zire

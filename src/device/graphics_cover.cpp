// Drawing from the nearest stroke to the farthest (see cover.h): one bit a screen pixel says
// whether it is covered; spans test and set 64 pixels a word.
#include <array>
#include <bit>  // std::countr_zero, std::countr_one
#include <cstddef>
#include <cstdint>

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

// Drawing from the nearest stroke to the farthest (see cover.h) on the coverage mask of
// graphics_cover_mask.h: a disc marks the tiles of its box stale, to be looked at when a test
// asks for them, and the pixels a stroke gives that are not covered yet are painted sixteen at
// a time with SSE2, eight without.
#include <algorithm>  // std::min, std::max
#include <array>
#include <bit>  // std::countr_zero, std::countl_zero, std::endian
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy, std::memset

#ifdef __SSE2__
#include <emmintrin.h>  // sixteen pixels painted at once
#endif

#include "device/cover.h"
#include "device/graphics.h"
#include "device/graphics_cover_mask.h"
#include "device/graphics_ellipse_rows.h"
#include "device/graphics_internal.h"
#include "device/graphics_line_steps.h"
#include "device/map_ahead.h"

namespace zire {

using namespace raster;

constinit CoverState raster::cover{};

namespace {

uint64_t* PixelRow(i64 y) {
  return cover.pixels.data() + y * kWords;
}

uint64_t* TileRow(i64 ty) {
  return cover.tiles.data() + ty * kTileWords;
}

// The tiles over the words of box b may have become full.
void MarkTilesStale(const Box& box) {
  const Box b = Intersect(box, cover.clip);
  if (IsEmpty(b)) return;
  const uint16_t words = StaleWords(b.left, b.right);
  for (i64 ty = b.top >> kTileShift; ty <= b.bottom >> kTileShift; ++ty) {
    cover.staleTiles[static_cast<std::size_t>(ty)] |= words;
  }
}

}  // namespace

// A word of a tile row's pixels is the AND of its rows, with the columns outside the clip box
// set, and a tile is full where its byte of that is.
void raster::MarkFullTiles(i64 ty, uint16_t words) {
  const Box& clip = cover.clip;
  const i64 top = std::max(ty * kTile, clip.top);
  const i64 bottom = std::min(ty * kTile + kTile - 1, clip.bottom);
  uint64_t* const tiles = cover.tiles.data() + ty * kTileWords;
  cover.staleTiles[static_cast<std::size_t>(ty)] &= static_cast<uint16_t>(~words);
  for (; words != 0; words &= static_cast<uint16_t>(words - 1)) {
    const i64 w = std::countr_zero(words);
    const i64 base = w * 64;
    uint64_t all =
        ~BitRange(std::max(clip.left, base) - base, std::min(clip.right, base + 63) - base);
    uint64_t rows = ~uint64_t{0};
    const uint64_t* p = PixelRow(cover, top) + w;
    for (i64 y = top; y <= bottom; ++y, p += kWords) rows &= *p;
    all |= rows;
    all &= all >> 4;  // bit 8k: byte k is all ones
    all &= all >> 2;
    all &= all >> 1;
    const uint64_t full = ((all & 0x0101010101010101u) * 0x0102040810204080u) >> 56;
    tiles[(w * 8) >> 6] |= full << ((w * 8) & 63);
  }
}

namespace {

static_assert(std::endian::native == std::endian::little, "a word's bytes are its pixels");
static_assert(kScreenWidth % 64 == 0, "a word of the mask never reaches into the next row");

// 0xFF in byte i of kByteMasks[b] where bit i of b is set: eight pixels' bits as bytes.
constexpr std::array<uint64_t, 256> kByteMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (std::size_t b = 0; b < masks.size(); ++b) {
    for (std::size_t i = 0; i < 8; ++i) {
      if ((b >> i) & 1) masks[b] |= uint64_t{0xFF} << (8 * i);
    }
  }
  return masks;
}();

constexpr uint64_t Repeated(uint8_t ink) {
  return 0x0101010101010101u * ink;
}

// The pixels of one word of the mask that are set in `open` (not 0), from `pixels`, its first
// pixel: those set in `inner` in `fill`, the others in `rim`; the others of the word keep
// what they hold.
#ifdef __SSE2__
// Sixteen pixels at a time from the first open one (at most 48 into the word, so that the
// sixteen stay in it), their bits made bytes through kByteMasks.
__m128i ByteMask16(uint64_t bits) {
  return _mm_set_epi64x(static_cast<long long>(kByteMasks[(bits >> 8) & 0xFF]),
                        static_cast<long long>(kByteMasks[bits & 0xFF]));
}

__m128i Blend(__m128i off, __m128i on, __m128i mask) {
  return _mm_or_si128(_mm_andnot_si128(mask, off), _mm_and_si128(mask, on));
}

[[gnu::always_inline]] inline void PaintWord(uint8_t* pixels, uint64_t open, uint64_t inner,
                                             uint8_t fill, uint8_t rim) {
  const __m128i fills = _mm_set1_epi8(static_cast<char>(fill));
  const __m128i rims = _mm_set1_epi8(static_cast<char>(rim));
  while (open != 0) {
    const int start = std::min(std::countr_zero(open), 48);
    const __m128i inks = Blend(rims, fills, ByteMask16(inner >> start));
    auto* const at = reinterpret_cast<__m128i*>(pixels + start);
    _mm_storeu_si128(at, Blend(_mm_loadu_si128(at), inks, ByteMask16(open >> start)));
    open &= ~(uint64_t{0xFFFF} << start);
  }
}
#else
// Eight pixels at a time, each eight a byte of a 64-bit word.
void PaintWord(uint8_t* pixels, uint64_t open, uint64_t inner, uint8_t fill, uint8_t rim) {
  const uint64_t fills = Repeated(fill), rims = Repeated(rim);
  const int first = std::countr_zero(open) >> 3;
  const int last = (63 - std::countl_zero(open)) >> 3;
  open >>= 8 * first;
  inner >>= 8 * first;
  for (uint8_t* at = pixels + 8 * first; at <= pixels + 8 * last; at += 8) {
    const auto bits = static_cast<std::size_t>(open & 0xFF);
    if (bits != 0) {
      const uint64_t inks = rims ^ ((rims ^ fills) & kByteMasks[inner & 0xFF]);
      uint64_t eight = inks;
      if (bits != 0xFF) {
        std::memcpy(&eight, at, sizeof eight);
        eight ^= (eight ^ inks) & kByteMasks[bits];
      }
      std::memcpy(at, &eight, sizeof eight);
    }
    open >>= 8;
    inner >>= 8;
  }
}
#endif

// The pixels x1..x2 of row y (x1 <= x2, inside the clip box) that are not covered yet: covers
// them and hands them over a word at a time, paint(the word's first pixel, its first column,
// the bits of those pixels).
template <class PaintOpen>
void CoverSpan(i64 y, i64 x1, i64 x2, PaintOpen&& paint) {
  uint64_t* const bits = PixelRow(y);
  uint8_t* const row = PixelAt(0, y);
  for (i64 w = x1 >> 6; w <= x2 >> 6; ++w) {
    const i64 base = w * 64;
    const uint64_t open =
        BitRange(std::max(x1, base) - base, std::min(x2, base + 63) - base) & ~bits[w];
    if (open == 0) continue;
    bits[w] |= open;
    paint(row + base, base, open);
  }
}

// The uncovered pixels x1..x2 of row y (x1 <= x2, inside the clip box) in `ink`.
void CoverRun(i64 y, i64 x1, i64 x2, uint8_t ink) {
  CoverSpan(y, x1, x2, [ink](uint8_t* pixels, i64, uint64_t open) {
    if (open == ~uint64_t{0}) {
      std::memset(pixels, ink, 64);
    } else {
      PaintWord(pixels, open, 0, ink, ink);
    }
  });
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

// One row of FillEllipse's circle around screen column cx, clipped: the outline runs of
// `run` in `rim` and the inside between them in `fill`.
void CoverDiscRow(i64 y, i64 cx, RowRun run, uint8_t fill, uint8_t rim) {
  const Box& clip = cover.clip;
  const i64 left = std::max(cx - run.outer, clip.left);
  const i64 right = std::min(cx + run.outer, clip.right);
  if (left > right) return;
  const i64 insideLeft = cx - run.inner + 1, insideRight = cx + run.inner - 1;
  CoverSpan(y, left, right, [&](uint8_t* pixels, i64 base, uint64_t open) {
    const i64 a = std::max(insideLeft, base), b = std::min(insideRight, base + 63);
    PaintWord(pixels, open, a <= b ? BitRange(a - base, b - base) : 0, fill, rim);
  });
}

// Up to 64 pixels of a row given as bits, the first at bit `shift` of the mask word bits[0]
// and, when `across` (then shift > 0), those past its end in bits[1], read only when there
// are any: the ones not covered yet are covered and painted from `pixels`, the first pixel of
// bits[0], those set in `inner` in `fill` and the others in `rim`.
[[gnu::always_inline]] inline void CoverRowBits(uint64_t* bits, uint8_t* pixels, uint64_t row,
                                                uint64_t inner, i64 shift, bool across,
                                                uint8_t fill, uint8_t rim) {
  if (const uint64_t open = (row << shift) & ~bits[0]; open != 0) {
    bits[0] |= open;
    PaintWord(pixels, open, inner << shift, fill, rim);
  }
  if (!across) return;
  const uint64_t past = row >> (64 - shift);
  if (past == 0) return;
  if (const uint64_t open = past & ~bits[1]; open != 0) {
    bits[1] |= open;
    PaintWord(pixels + 64, open, inner >> (64 - shift), fill, rim);
  }
}

// Rows top..bottom of a small disc whose columns lie inside the clip box: each row's bits
// moved to the disc's left column, in one word or across two.
void CoverSmallDisc(i64 cx, i64 cy, i64 r, i64 top, i64 bottom, uint8_t fill, uint8_t rim) {
  const SmallDiscRow* row = SmallDiscRows(r) + (top - (cy - r));
  const i64 left = cx - r;
  const i64 shift = left & 63;
  const bool across = shift + 2 * r >= 64;  // then shift > 0
  uint64_t* bits = PixelRow(top) + (left >> 6);
  uint8_t* pixels = PixelAt(left & ~i64{63}, top);
  for (i64 y = top; y <= bottom; ++y, bits += kWords, pixels += kScreenWidth, ++row) {
    CoverRowBits(bits, pixels, row->pixels, row->inside, shift, across, fill, rim);
  }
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

// A solid line along a row: three runs, the line's row and the underlay above and below.
void CoverRowLine(i64 x1, i64 x2, i64 y, uint8_t ink, uint8_t under) {
  const Box& clip = cover.clip;
  const i64 left = std::max(std::min(x1, x2), clip.left);
  const i64 right = std::min(std::max(x1, x2), clip.right);
  if (left > right) return;
  for (i64 row = std::max(y - 1, clip.top); row <= std::min(y + 1, clip.bottom); ++row) {
    CoverRun(row, left, right, row == y ? ink : under);
  }
}

// A solid line down a column whose three columns (clipped) lie in one word: a mask a row.
// False when they do not.
bool CoverColumnLine(i64 x, i64 y1, i64 y2, uint8_t ink, uint8_t under) {
  const Box& clip = cover.clip;
  const i64 left = std::max(x - 1, clip.left), right = std::min(x + 1, clip.right);
  if (left > right) return true;
  if ((left >> 6) != (right >> 6)) return false;
  const i64 base = left & ~i64{63};
  const uint64_t want = BitRange(left - base, right - base);
  const uint64_t centre = x >= left && x <= right ? uint64_t{1} << (x - base) : 0;
  const i64 top = std::max(std::min(y1, y2), clip.top);
  const i64 bottom = std::min(std::max(y1, y2), clip.bottom);
  if (top > bottom) return true;
  uint64_t* bits = PixelRow(top) + (left >> 6);
  uint8_t* pixels = PixelAt(base, top);
  const bool three = right - left == 2;  // the centre column and both beside it
  for (i64 y = top; y <= bottom; ++y, bits += kWords, pixels += kScreenWidth) {
    uint64_t open = want & ~*bits;
    *bits |= open;
    if (three && open == want) {  // the usual row: all three open
      pixels[left - base] = under;
      pixels[left - base + 1] = ink;
      pixels[left - base + 2] = under;
      continue;
    }
    for (; open != 0; open &= open - 1) {
      const int at = std::countr_zero(open);
      pixels[at] = (centre >> at) & 1 ? ink : under;
    }
  }
  return true;
}

}  // namespace

void StartCover() {
  static const bool mapped = (MapAhead(&cover, sizeof cover), true);
  (void)mapped;
  cover.clip = ClipBox();
  cover.paper = -1;
  // Only the clip box's rows are ever looked at.
  const Box& clip = cover.clip;
  if (IsEmpty(clip)) return;
  std::fill(cover.pixels.begin() + clip.top * kWords,
            cover.pixels.begin() + (clip.bottom + 1) * kWords, 0);
  std::fill(TileRow(clip.top >> kTileShift), TileRow((clip.bottom >> kTileShift) + 1), 0);
  std::fill(cover.staleTiles.begin() + (clip.top >> kTileShift),
            cover.staleTiles.begin() + (clip.bottom >> kTileShift) + 1, 0);
}

void StartCover(int paper) {
  StartCover();
  if (IsEmpty(cover.clip)) return;
  cover.paper = Ink(paper);
  FillBox(cover.clip, cover.clip, static_cast<uint8_t>(cover.paper));
}

void CoverPixel(int x, int y, int color) {
  CoverPoint(ScreenX(x), ScreenY(y), Ink(color));
}

void CoverPixels(std::span<const std::array<int, 2>> points, int color) {
  const i64 left = ScreenX(0), top = ScreenY(0);
  const uint8_t ink = Ink(color);
  for (const auto& [x, y] : points) CoverPoint(left + x, top + y, ink);
}

namespace {

// The pixels of a word of the mask set in `points` and not covered yet, from `pixels`, its
// first pixel: covered, in `ink`, one by one (a pattern's rows hold a few points each).
void CoverPoints(uint64_t* bits, uint8_t* pixels, uint64_t points, uint8_t ink) {
  uint64_t open = points & ~*bits;
  *bits |= open;
  for (; open != 0; open &= open - 1) pixels[std::countr_zero(open)] = ink;
}

}  // namespace

void CoverPattern(int left, int top, uint64_t pattern, int color) {
  const Box& clip = cover.clip;
  const uint8_t ink = Ink(color);
  const i64 x0 = ScreenX(left), y0 = ScreenY(top);
  // The pattern's columns inside the clip box; those left of the screen are dropped, so that
  // the first one kept is on it.
  const i64 lo = std::max<i64>(clip.left - x0, 0), hi = std::min<i64>(clip.right - x0, 7);
  if (lo > hi) return;
  pattern &= Repeated(static_cast<uint8_t>(BitRange(lo, hi)));
  const i64 skip = std::max<i64>(-x0, 0);
  const i64 word = (x0 + skip) >> 6, shift = (x0 + skip) & 63;
  uint8_t* const pixels = PixelAt(word * 64, 0);
  while (pattern != 0) {
    const i64 j = std::countr_zero(pattern) >> 3;  // the next row with points
    const uint64_t row = ((pattern >> (8 * j)) & 0xFF) >> skip;
    pattern &= ~(uint64_t{0xFF} << (8 * j));
    const i64 y = y0 + j;
    if (row == 0 || y < clip.top || y > clip.bottom) continue;
    // Columns past the word's end are inside the clip box, so in the row's next word.
    uint64_t* const bits = PixelRow(y) + word;
    uint8_t* const at = pixels + y * kScreenWidth;
    CoverPoints(bits, at, row << shift, ink);
    if (shift > 56) CoverPoints(bits + 1, at + 64, row >> (64 - shift), ink);
  }
}

// The rows of FillEllipse's circle.
void CoverDisc(int x, int y, int r, int fill, int outline) {
  const Box& clip = cover.clip;
  const DiscOnScreen disc(x, y, r, clip);
  const auto [radius, cx, cy, top, bottom] = disc;
  if (top > bottom) return;
  if (disc.Small(clip)) {
    CoverSmallDisc(cx, cy, radius, top, bottom, Ink(fill), Ink(outline));
  } else {
    const EllipseRows rows(radius, radius);
    for (i64 rowY = top; rowY <= bottom; ++rowY) {
      CoverDiscRow(rowY, cx, rows.Run(rowY < cy ? cy - rowY : rowY - cy), Ink(fill), Ink(outline));
    }
  }
  MarkTilesStale({cx - radius, cy - radius, cx + radius, cy + radius});
}

// A solid line along a row or down a column takes runs or a mask a row; any other goes step
// by step.
void CoverLine(int x1, int y1, int x2, int y2, int style, int color, int underlay) {
  const i64 sx1 = ScreenX(x1), sy1 = ScreenY(y1), sx2 = ScreenX(x2), sy2 = ScreenY(y2);
  const uint8_t ink = Ink(color);
  const uint8_t under = Ink(underlay);
  const unsigned pattern = LinePattern(style, 0);
  if (pattern == 0xFFFF && sy1 == sy2) return CoverRowLine(sx1, sx2, sy1, ink, under);
  if (pattern == 0xFFFF && sx1 == sx2 && CoverColumnLine(sx1, sy1, sy2, ink, under)) return;
  const LineSteps steps(cover.clip, sx1, sy1, sx2, sy2, 1);
  if (steps.Empty()) return;
  const i64 acrossX = steps.XMajor() ? 0 : 1;
  const i64 acrossY = 1 - acrossX;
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
  if (cover.paper != Ink(color)) {
    for (i64 y = clip.top; y <= clip.bottom; ++y) CoverRun(y, clip.left, clip.right, Ink(color));
  }
  gState.dirty = true;
}

}  // namespace zire

// The coverage mask of drawing from the nearest stroke (see cover.h), shared by the covered
// drawing (graphics_cover.cpp) and its tests of what is covered (graphics_covered.cpp). One
// bit a screen pixel says whether it is covered, 64 pixels a word. One bit an 8 x 8 tile says
// that every pixel of it in the clip box is. Only the graphics*.cpp files of this folder
// include this.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "device/graphics_ellipse_rows.h"  // ClampedRadius
#include "device/graphics_internal.h"

namespace zire::raster {

inline constexpr i64 kWords = (kScreenWidth + 63) / 64;  // words of a row of pixels
inline constexpr i64 kTileShift = 3;                     // 8 pixels a side
inline constexpr i64 kTile = i64{1} << kTileShift;
inline constexpr i64 kTileWords = (kScreenWidth / kTile + 63) / 64;  // words of a row of tiles

// All zero at the start, so that the mask takes no room in the program file and no memory
// until a picture is painted.
struct CoverState {
  Box clip;        // the picture's, from StartCover
  int paper = -1;  // the ink the clip box was filled with at the start, or -1
  std::array<uint64_t, kScreenHeight * kWords> pixels;
  std::array<uint64_t, kScreenHeight / kTile * kTileWords> tiles;
  // Tiles are marked full when a test asks for them: bit w of a tile row's entry says that
  // its tiles over word w of the pixel rows may have become full since they were marked.
  std::array<uint16_t, kScreenHeight / kTile> staleTiles;
};
static_assert(kWords <= 16, "a tile row's stale words fit its entry");

extern constinit CoverState cover;

// Marks the tiles of tile row ty over the pixel words set in `words` that are full now.
void MarkFullTiles(i64 ty, uint16_t words);

// The bits of a tile row's stale entry for the words that hold pixels x1..x2 (x1 <= x2).
inline uint16_t StaleWords(i64 x1, i64 x2) {
  return static_cast<uint16_t>((2u << (x2 >> 6)) - (1u << (x1 >> 6)));
}

inline const uint64_t* PixelRow(const CoverState& c, i64 y) {
  return c.pixels.data() + y * kWords;
}

inline const uint64_t* TileRow(const CoverState& c, i64 ty) {
  return c.tiles.data() + ty * kTileWords;
}

// Bits lo..hi (0..63) of a word.
inline uint64_t BitRange(i64 lo, i64 hi) {
  return (~uint64_t{0} << lo) & (~uint64_t{0} >> (63 - hi));
}

// Bits x1..x2 (x1 <= x2) of a row of words are all set: the usual span within one word
// takes one test, a longer one a test a word.
inline bool AllSetAcross(const uint64_t* row, i64 x1, i64 x2) {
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

// Discs up to this radius, at most 63 pixels wide, are drawn and tested a row a word or two.
inline constexpr i64 kSmallDisc = 31;

// A row of FillEllipse's circle of radius r <= kSmallDisc as bits, the circle's left column
// at bit 0: its pixels, and those inside its outline.
struct SmallDiscRow {
  uint64_t pixels, inside;
};
// Its 2 r + 1 rows from the top: row k lies k - r from the centre.
const SmallDiscRow* SmallDiscRows(i64 r);

// FillEllipse's circle at (x, y) of radius r on the screen: its centre, its radius, and its
// rows within the clip box (none when top > bottom).
struct DiscOnScreen {
  i64 radius, cx, cy, top, bottom;
  DiscOnScreen(int x, int y, int r, const Box& clip)
      : radius(ClampedRadius(r)),
        cx(ScreenX(x)),
        cy(ScreenY(y)),
        top(std::max(cy - radius, clip.top)),
        bottom(std::min(cy + radius, clip.bottom)) {}
  // Whether it goes the small discs' way: narrow enough, and inside the clip's columns.
  bool Small(const Box& clip) const {
    return radius <= kSmallDisc && cx - radius >= clip.left && cx + radius <= clip.right;
  }
};

}  // namespace zire::raster

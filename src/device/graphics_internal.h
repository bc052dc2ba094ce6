// The rasteriser's shared pieces: the one drawing state, screen boxes, clipping and spans.
//
// Every primitive opens the same way: translate its coordinates by the viewport origin,
// intersect with the clip box (the viewport when clipping is on, else the screen), return if
// that is empty, then work on screen pixels. Coordinates are widened to 64 bits on the way,
// so no input can overflow. Only the graphics*.cpp files of this folder include this.
#pragma once

#include <algorithm>  // std::min, std::max, std::swap
#include <cstddef>    // std::ptrdiff_t, std::size_t
#include <cstdint>

#include "device/graphics.h"

namespace zire::raster {

using i64 = long long;

extern GraphicsState gState;  // the device room's one drawing state

// A box of screen pixels, corners included.
struct Box {
  i64 left, top, right, bottom;
};

inline constexpr Box kScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

inline bool IsEmpty(const Box& b) {
  return b.left > b.right || b.top > b.bottom;
}

inline bool Contains(const Box& b, i64 x, i64 y) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

inline Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A box from two corners given in any order.
inline Box Normalised(i64 x1, i64 y1, i64 x2, i64 y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Where drawing may change pixels.
inline Box ClipBox() {
  const GraphicsState& g = gState;
  if (!g.vpClip) return kScreen;
  return Intersect({g.vpLeft, g.vpTop, g.vpRight, g.vpBottom}, kScreen);
}

// Viewport-relative to screen coordinates.
inline i64 ScreenX(int x) {
  return i64{x} + gState.vpLeft;
}
inline i64 ScreenY(int y) {
  return i64{y} + gState.vpTop;
}

inline uint8_t Ink(int color) {
  return static_cast<uint8_t>(color & 0x0F);
}

inline uint8_t* PixelAt(i64 x, i64 y) {
  return gState.pixels.data() + static_cast<std::ptrdiff_t>(y * kScreenWidth + x);
}

inline void Plot(const Box& clip, i64 x, i64 y, uint8_t ink) {
  if (!Contains(clip, x, y)) return;
  *PixelAt(x, y) = ink;
  gState.dirty = true;
}

// `count` bytes of `ink` from `at`, through the C library's memset: inlined where a span's
// length is known to be short, gcc stores it eight bytes a step (rep stosq), which costs
// more on the usual span of a panel, a few hundred pixels.
void SetBytes(uint8_t* at, uint8_t ink, std::size_t count);

// Row y from x1 to x2 (any order), clipped.
inline void FillSpan(const Box& clip, i64 y, i64 x1, i64 x2, uint8_t ink) {
  if (y < clip.top || y > clip.bottom) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, clip.left);
  x2 = std::min(x2, clip.right);
  if (x1 > x2) return;
  SetBytes(PixelAt(x1, y), ink, static_cast<std::size_t>(x2 - x1 + 1));
  gState.dirty = true;
}

inline void FillBox(const Box& clip, const Box& box, uint8_t ink) {
  const Box b = Intersect(box, clip);
  if (IsEmpty(b)) return;
  for (i64 y = b.top; y <= b.bottom; ++y) FillSpan(b, y, b.left, b.right, ink);
}

}  // namespace zire::raster

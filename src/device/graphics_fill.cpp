// Filled areas: solid bars and the flood fill bounded by a border colour.
#include <cstddef>  // std::size_t
#include <utility>  // std::pair
#include <vector>

#include "device/graphics.h"
#include "device/graphics_internal.h"

namespace zire {

using namespace raster;

void Bar(int left, int top, int right, int bottom) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  FillBox(clip, Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)),
          Ink(gState.fillColor));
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

}  // namespace zire

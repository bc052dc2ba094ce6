// Filled areas: solid bars and the flood fill bounded by a border colour.
#include <algorithm>  // std::upper_bound
#include <cstddef>    // std::size_t
#include <cstdint>
#include <cstring>   // std::memchr
#include <iterator>  // std::prev
#include <utility>   // std::pair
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

namespace {

// The spans the current flood fill has filled, row by row, each row's sorted by their left
// end. A fill's spans are whole runs between border pixels, so they never overlap.
class FilledSpans {
 public:
  void Start(const Box& clip) {
    top_ = clip.top;
    rows_.assign(static_cast<std::size_t>(clip.bottom - clip.top + 1), {});
  }
  bool Filled(i64 x, i64 y) const {
    const Row& row = RowOf(y);
    auto after = std::upper_bound(row.begin(), row.end(), x,
                                  [](i64 v, const Span& s) { return v < s.left; });
    return after != row.begin() && std::prev(after)->right >= x;
  }
  void Add(i64 y, i64 left, i64 right) {
    Row& row = RowOf(y);
    auto at = std::upper_bound(row.begin(), row.end(), left,
                               [](i64 v, const Span& s) { return v < s.left; });
    row.insert(at, Span{left, right});
  }

 private:
  struct Span {
    i64 left, right;
  };
  using Row = std::vector<Span>;
  Row& RowOf(i64 y) { return rows_[static_cast<std::size_t>(y - top_)]; }
  const Row& RowOf(i64 y) const { return rows_[static_cast<std::size_t>(y - top_)]; }
  i64 top_ = 0;
  std::vector<Row> rows_;
};

// The first x in [x, right] of row y whose pixel is `border`, or right + 1.
i64 NextBorder(i64 x, i64 right, i64 y, uint8_t border) {
  const uint8_t* row = PixelAt(0, y);
  const void* hit = std::memchr(row + x, border, static_cast<std::size_t>(right - x + 1));
  return hit ? static_cast<const uint8_t*>(hit) - row : right + 1;
}

}  // namespace

// Scan-line fill with an explicit stack: every pixel 4-connected to the seed that is not of
// the border colour takes the fill colour. Each span filled is a whole run of non-border
// pixels between two border pixels (or the clip box), so a run is either filled or not, and
// one pixel tells which: the fill ends whatever the colours, without a per-pixel visited test.
void FloodFill(int x, int y, int borderColor) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 seedX = ScreenX(x);
  const i64 seedY = ScreenY(y);
  const uint8_t border = Ink(borderColor);
  if (!Contains(clip, seedX, seedY) || *PixelAt(seedX, seedY) == border) return;

  FilledSpans filled;
  filled.Start(clip);
  const uint8_t fill = Ink(gState.fillColor);
  std::vector<std::pair<i64, i64>> stack{{seedX, seedY}};
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if (filled.Filled(px, py)) continue;
    i64 lx = px;
    while (lx > clip.left && *PixelAt(lx - 1, py) != border) --lx;
    const i64 rx = NextBorder(px, clip.right, py, border) - 1;
    filled.Add(py, lx, rx);
    FillSpan(clip, py, lx, rx, fill);
    for (const i64 ny : {py - 1, py + 1}) {
      if (ny < clip.top || ny > clip.bottom) continue;
      // Every run of non-border pixels of row ny that touches [lx, rx] and is not filled yet.
      for (i64 sx = lx; sx <= rx;) {
        if (*PixelAt(sx, ny) == border) {
          ++sx;
          continue;
        }
        if (!filled.Filled(sx, ny)) stack.emplace_back(sx, ny);
        sx = NextBorder(sx, rx, ny, border);
      }
    }
  }
}

}  // namespace zire

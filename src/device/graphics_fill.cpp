// Filled areas: solid bars and the flood fill bounded by a border colour.
#include <algorithm>  // std::min, std::max
#include <array>
#include <cstddef>  // std::size_t
#include <cstdint>
#include <cstring>  // std::memchr
#include <utility>  // std::pair
#include <vector>

#include "device/graphics.h"
#include "device/graphics_internal.h"
#include "device/map_ahead.h"

namespace zire {

using namespace raster;

void Bar(int left, int top, int right, int bottom) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  FillBox(clip, Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom)),
          Ink(gState.fillColor));
}

namespace {

// The pixels the current flood fill has filled, a bit each, and the spans it filled, so that
// only their bits are cleared when it ends: all clear between fills. A fill's spans are whole
// runs between border pixels, so they never overlap.
class FilledSpans {
 public:
  FilledSpans() {
    static const bool mapped = (MapAhead(&bits_, sizeof bits_), true);
    (void)mapped;
  }
  FilledSpans(const FilledSpans&) = delete;
  FilledSpans& operator=(const FilledSpans&) = delete;
  ~FilledSpans() {
    for (const Span& s : spans_) SetRange(s, false);
  }
  bool Filled(i64 x, i64 y) const {
    return (bits_[static_cast<std::size_t>(y * kRowWords + (x >> 6))] >> (x & 63)) & 1;
  }
  void Add(i64 y, i64 left, i64 right) {
    spans_.push_back({y, left, right});
    SetRange(spans_.back(), true);
  }

 private:
  static constexpr i64 kRowWords = kScreenWidth / 64;
  static_assert(kScreenWidth % 64 == 0);
  struct Span {
    i64 y, left, right;
  };
  static void SetRange(const Span& s, bool on) {
    uint64_t* row = bits_.data() + s.y * kRowWords;
    for (i64 w = s.left >> 6; w <= s.right >> 6; ++w) {
      const i64 lo = std::max(s.left - w * 64, i64{0}), hi = std::min(s.right - w * 64, i64{63});
      const uint64_t range = (~uint64_t{0} << lo) & (~uint64_t{0} >> (63 - hi));
      row[w] = on ? row[w] | range : row[w] & ~range;
    }
  }
  static inline std::array<uint64_t, kScreenHeight * kScreenWidth / 64> bits_{};
  std::vector<Span> spans_;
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

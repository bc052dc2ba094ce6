// Images: saving a rectangle of the screen into bytes and putting such bytes back.
#include <algorithm>  // std::min, std::max, std::copy
#include <cstddef>    // std::size_t
#include <vector>

#include "device/graphics.h"
#include "device/graphics_internal.h"
#include "device/nibbles.h"

namespace zire {

using namespace raster;

namespace {

constexpr std::size_t kImageHeader = 4;  // width, height: 16 bits each, little-endian
constexpr i64 kMaxImageSide = 65535;

struct ImageShape {
  i64 width, height, rowBytes;
};

ImageShape ShapeOf(int left, int top, int right, int bottom) {
  const Box b = Normalised(left, top, right, bottom);
  const i64 w = std::min(b.right - b.left + 1, kMaxImageSide);
  const i64 h = std::min(b.bottom - b.top + 1, kMaxImageSide);
  return {w, h, (w + 1) / 2};
}

void PutWord(std::vector<uint8_t>& bytes, std::size_t at, i64 value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

i64 GetWord(const std::vector<uint8_t>& bytes, std::size_t at) {
  return i64{bytes[at]} | (i64{bytes[at + 1]} << 8);
}

}  // namespace

unsigned ImageSize(int left, int top, int right, int bottom) {
  const ImageShape s = ShapeOf(left, top, right, bottom);
  return static_cast<unsigned>(kImageHeader + static_cast<std::size_t>(s.rowBytes * s.height));
}

void GetImage(int left, int top, int right, int bottom, std::vector<uint8_t>& image) {
  const ImageShape s = ShapeOf(left, top, right, bottom);
  const Box b = Normalised(ScreenX(left), ScreenY(top), ScreenX(right), ScreenY(bottom));
  image.assign(ImageSize(left, top, right, bottom), 0);
  PutWord(image, 0, s.width);
  PutWord(image, 2, s.height);
  // A row holds the screen's pixels where it lies on the screen and 0 elsewhere.
  const i64 firstX = std::max<i64>(b.left, 0);
  const i64 lastX = std::min<i64>(b.left + s.width - 1, kScreenWidth - 1);
  if (firstX > lastX) return;
  std::vector<uint8_t> row(static_cast<std::size_t>(s.width), 0);
  for (i64 r = 0; r < s.height; ++r) {
    const i64 sy = b.top + r;
    if (sy < 0 || sy >= kScreenHeight) continue;
    std::copy(PixelAt(firstX, sy), PixelAt(lastX, sy) + 1, row.begin() + (firstX - b.left));
    PackNibbles(row.data(), row.size(),
                image.data() + kImageHeader + static_cast<std::size_t>(r * s.rowBytes));
  }
}

// A short or damaged image draws the whole rows it holds and nothing more.
void PutImage(int left, int top, const std::vector<uint8_t>& image) {
  const Box clip = ClipBox();
  if (IsEmpty(clip) || image.size() < kImageHeader) return;
  const i64 width = GetWord(image, 0);
  const i64 rowBytes = (width + 1) / 2;
  if (rowBytes == 0) return;
  const i64 held = static_cast<i64>(image.size() - kImageHeader) / rowBytes;
  const i64 height = std::min(GetWord(image, 2), held);
  const i64 ox = ScreenX(left);
  const i64 oy = ScreenY(top);
  const i64 firstRow = std::max<i64>(0, clip.top - oy);
  const i64 lastRow = std::min(height - 1, clip.bottom - oy);
  const i64 firstCol = std::max<i64>(0, clip.left - ox);
  const i64 lastCol = std::min(width - 1, clip.right - ox);
  if (firstRow > lastRow || firstCol > lastCol) return;
  for (i64 r = firstRow; r <= lastRow; ++r) {
    const uint8_t* in = image.data() + kImageHeader + static_cast<std::size_t>(r * rowBytes);
    UnpackNibbles(in, static_cast<std::size_t>(firstCol),
                  static_cast<std::size_t>(lastCol - firstCol + 1), PixelAt(ox + firstCol, oy + r));
  }
  gState.dirty = true;
}

}  // namespace zire

// Text: the text style, drawing text with the 8 x 8 font, and the size of a text.
#include <algorithm>  // std::min, std::clamp
#include <array>
#include <bit>      // std::endian
#include <cstddef>  // std::size_t
#include <cstdint>
#include <cstring>  // std::memcpy

#include "device/graphics.h"
#include "device/graphics_internal.h"

namespace zire {

using namespace raster;

void SetTextStyle(int /*font: only the built-in 8 x 8 font*/, int direction, int charSize) {
  gState.textDirection = direction == VertDir ? VertDir : HorizDir;
  gState.textSize = std::clamp(charSize, 1, 10);
}

namespace {

// 0xFF in byte i of the mask of a glyph row that has column i (bit 7 - i): a row's eight
// pixels as the bytes of one word.
constexpr std::array<uint64_t, 256> kRowMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (std::size_t bits = 0; bits < masks.size(); ++bits) {
    for (std::size_t col = 0; col < 8; ++col) {
      if ((bits >> (7 - col)) & 1) masks[bits] |= uint64_t{0xFF} << (8 * col);
    }
  }
  return masks;
}();

static_assert(std::endian::native == std::endian::little, "a word's first byte is its left pixel");

// A glyph at its own size, across, whose 8 x 8 box lies inside the clip box: a row at a time.
void PutGlyphRows(const std::array<uint8_t, 8>& glyph, i64 px, i64 py, uint8_t ink) {
  const uint64_t inks = 0x0101010101010101u * ink;
  uint64_t any = 0;
  for (std::size_t row = 0; row < 8; ++row) {
    const uint64_t mask = kRowMasks[glyph[row]];
    uint8_t* const at = PixelAt(px, py + static_cast<i64>(row));
    uint64_t eight;
    std::memcpy(&eight, at, sizeof eight);
    eight = (eight & ~mask) | (inks & mask);
    std::memcpy(at, &eight, sizeof eight);
    any |= mask;
  }
  if (any != 0) gState.dirty = true;
}

}  // namespace

void OutTextXY(int x, int y, std::string_view text) {
  const Box clip = ClipBox();
  if (IsEmpty(clip)) return;
  const i64 size = gState.textSize;
  const bool vertical = gState.textDirection == VertDir;
  const i64 ox = ScreenX(x);
  const i64 oy = ScreenY(y);
  const i64 count = static_cast<i64>(text.size());
  const uint8_t ink = Ink(gState.color);
  for (i64 k = 0; k < count; ++k) {
    const std::array<uint8_t, 8>& glyph =
        Glyph(static_cast<uint8_t>(text[static_cast<std::size_t>(k)]));
    if (!vertical && size == 1 && Contains(clip, ox + k * 8, oy) &&
        Contains(clip, ox + k * 8 + 7, oy + 7)) {
      PutGlyphRows(glyph, ox + k * 8, oy, ink);
      continue;
    }
    for (i64 row = 0; row < 8; ++row) {
      for (i64 col = 0; col < 8; ++col) {
        if (((glyph[static_cast<std::size_t>(row)] >> (7 - col)) & 1) == 0) continue;
        // Glyph row and column to the top left of the pixel's size x size block.
        const i64 px = vertical ? ox + (row - 8) * size : ox + (k * 8 + col) * size;
        const i64 py = vertical ? oy + ((count - k) * 8 - col - 1) * size : oy + row * size;
        if (size == 1) {
          Plot(clip, px, py, ink);
        } else {
          FillBox(clip, {px, py, px + size - 1, py + size - 1}, ink);
        }
      }
    }
  }
}

int TextWidth(std::string_view text) {
  const i64 width = static_cast<i64>(text.size()) * 8 * gState.textSize;
  return static_cast<int>(std::min<i64>(width, 1 << 30));
}

int TextHeight(std::string_view /*text*/) {
  return 8 * gState.textSize;
}

}  // namespace zire

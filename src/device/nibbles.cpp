// Packing pixels two a byte (see nibbles.h), eight pixels at a time through a 64-bit word:
// a saved message box or a PNG's row then takes a few operations a word instead of a few a
// pixel.
#include "device/nibbles.h"

#include <bit>
#include <cstring>  // std::memcpy

namespace zire {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are packed little-endian");

constexpr uint64_t kLowHalves = 0x0F0F0F0F0F0F0F0FULL;

// Eight pixels, a byte each, into four packed bytes.
uint32_t PackEight(uint64_t x) {
  x &= kLowHalves;
  x = ((x << 4) | (x >> 8)) & 0x00FF00FF00FF00FFULL;  // byte 2k: pixel 2k high, 2k + 1 low
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<uint32_t>(x | (x >> 16));
}

// Four packed bytes into eight pixels, a byte each.
uint64_t UnpackEight(uint32_t packed) {
  uint64_t x = packed;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFULL;
  x = (x | (x << 8)) & 0x00FF00FF00FF00FFULL;  // byte 2k: packed byte k
  return ((x >> 4) & 0x000F000F000F000FULL) | ((x & 0x000F000F000F000FULL) << 8);
}

uint8_t PixelOf(const uint8_t* packed, std::size_t i) {
  return static_cast<uint8_t>(i % 2 == 0 ? packed[i / 2] >> 4 : packed[i / 2] & 0x0F);
}

}  // namespace

void PackNibbles(const uint8_t* pixels, std::size_t count, uint8_t* out) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, pixels + i, sizeof eight);
    const uint32_t packed = PackEight(eight);
    std::memcpy(out + i / 2, &packed, sizeof packed);
  }
  for (; i < count; i += 2) {
    const uint8_t low = i + 1 < count ? pixels[i + 1] & 0x0F : 0;
    out[i / 2] = static_cast<uint8_t>((pixels[i] & 0x0F) << 4 | low);
  }
}

void UnpackNibbles(const uint8_t* packed, std::size_t first, std::size_t count, uint8_t* out) {
  std::size_t i = 0;
  if (first % 2 != 0 && count > 0) out[i++] = PixelOf(packed, first);
  for (; i + 8 <= count; i += 8) {
    uint32_t four;
    std::memcpy(&four, packed + (first + i) / 2, sizeof four);
    const uint64_t eight = UnpackEight(four);
    std::memcpy(out + i, &eight, sizeof eight);
  }
  for (; i < count; ++i) out[i] = PixelOf(packed, first + i);
}

}  // namespace zire

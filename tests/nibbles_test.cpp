// Packing pixels two a byte, word by word: every length and start against the pixel-by-pixel
// rule (first pixel in the high half, an odd last pixel's low half 0).
#include "device/nibbles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zire {
namespace {

TEST(NibblesTest, PackAndUnpackFollowThePixelRuleAtEveryLengthAndStart) {
  std::vector<uint8_t> pixels(40);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i * 7 + 3) % 16);
  for (std::size_t count = 0; count <= 35; ++count) {
    std::vector<uint8_t> packed((count + 1) / 2 + 1, 0xAA);  // one guard byte after
    PackNibbles(pixels.data(), count, packed.data());
    for (std::size_t i = 0; i < count; ++i) {
      const int half = i % 2 == 0 ? packed[i / 2] >> 4 : packed[i / 2] & 0x0F;
      ASSERT_EQ(half, pixels[i]) << "pixel " << i << " of " << count;
    }
    if (count % 2 == 1) {
      EXPECT_EQ(packed[count / 2] & 0x0F, 0) << count;
    }
    EXPECT_EQ(packed.back(), 0xAA) << "wrote past " << count << " pixels";
    for (std::size_t first = 0; first <= 3 && first <= count; ++first) {
      std::vector<uint8_t> out(count - first + 1, 0xAA);
      UnpackNibbles(packed.data(), first, count - first, out.data());
      for (std::size_t i = 0; i + first < count; ++i) {
        ASSERT_EQ(out[i], pixels[first + i]) << "from " << first << " of " << count;
      }
      EXPECT_EQ(out.back(), 0xAA) << "wrote past, from " << first << " of " << count;
    }
  }
}

TEST(NibblesTest, OnlyTheLowHalfOfAPixelIsPacked) {
  const std::vector<uint8_t> pixels = {0x1F, 0xF2, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x9A};
  std::vector<uint8_t> packed(5);
  PackNibbles(pixels.data(), pixels.size(), packed.data());
  EXPECT_EQ(packed, (std::vector<uint8_t>{0xF2, 0x34, 0x56, 0x78, 0xA0}));
}

}  // namespace
}  // namespace zire

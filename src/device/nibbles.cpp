// Packing pixels two a byte (see nibbles.h). The loops are kept plain so that the compiler
// turns them into vector instructions (16 pixels a step; CMakeLists.txt asks it to for this
// file): a PNG of the screen packs 300 000 pixels.
#include "device/nibbles.h"

namespace zire {

void PackNibbles(const uint8_t* __restrict pixels, std::size_t count, uint8_t* __restrict out) {
  const std::size_t pairs = count / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    out[i] = static_cast<uint8_t>((pixels[2 * i] & 0x0F) << 4 | (pixels[2 * i + 1] & 0x0F));
  }
  if (count % 2 != 0) out[pairs] = static_cast<uint8_t>((pixels[count - 1] & 0x0F) << 4);
}

void UnpackNibbles(const uint8_t* __restrict packed, std::size_t first, std::size_t count,
                   uint8_t* __restrict out) {
  if (first % 2 != 0 && count > 0) {  // a first pixel in the low half of its byte
    *out++ = packed[first / 2] & 0x0F;
    ++first;
    --count;
  }
  const uint8_t* in = packed + first / 2;
  const std::size_t pairs = count / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    out[2 * i] = static_cast<uint8_t>(in[i] >> 4);
    out[2 * i + 1] = in[i] & 0x0F;
  }
  if (count % 2 != 0) out[count - 1] = static_cast<uint8_t>(in[pairs] >> 4);
}

}  // namespace zire

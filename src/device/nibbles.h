// Two screen pixels a byte, the first in the high half: the packing of saved images and of
// the rows of a PNG of the screen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zire {

// Packs `count` pixels (palette indices 0..15) into (count + 1) / 2 bytes; an odd last pixel
// leaves the low half of its byte 0.
void PackNibbles(const uint8_t* pixels, std::size_t count, uint8_t* out);

// Unpacks `count` pixels from packed bytes, starting at pixel `first` of them.
void UnpackNibbles(const uint8_t* packed, std::size_t first, std::size_t count, uint8_t* out);

}  // namespace zire

// The screen as the browser takes it: RGBA bytes, four a pixel, row by row, through the
// palette as it stands.
#pragma once

#include <cstdint>
#include <vector>

namespace zire {

// The 640 x 480 screen as RGBA bytes (alpha 255); the buffer is reused by the next call.
const std::vector<uint8_t>& ScreenRgba();

}  // namespace zire

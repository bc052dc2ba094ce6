// The screen as RGBA bytes (see screen_pixels.h), and screenshots as the browser makes PNG
// files: the page's canvas encodes the pixels (device/screenshot.h).
#include "device/web/screen_pixels.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/files.h"       // WriteFileAtomic
#include "device/graphics.h"    // the framebuffer
#include "device/palette.h"     // RgbOf
#include "device/screenshot.h"  // WriteScreenPng

// The page encodes the RGBA pixels as a PNG (its canvas does); the bytes are handed back in
// memory taken with malloc, their count as the result (0: none).
EM_JS(int, zire_web_encode_png, (const uint8_t* rgba, uint8_t** bytes), {
  const png = Module.zireEncodePng(rgba);
  if (!png) return 0;
  const at = _malloc(png.length);
  if (!at) return 0;
  HEAPU8.set(png, at);
  HEAPU32[bytes >> 2] = at;
  return png.length;
});

namespace zire {

const std::vector<uint8_t>& ScreenRgba() {
  static std::vector<uint8_t> rgba(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
  std::array<std::array<uint8_t, 4>, 16> colors{};
  for (int i = 0; i < 16; ++i) {
    const auto [r, g, b] = RgbOf(i);
    colors[static_cast<size_t>(i)] = {r, g, b, 255};
  }
  const auto& pixels = Graphics().pixels;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto& c = colors[pixels[i] & 15];
    std::copy(c.begin(), c.end(), rgba.begin() + static_cast<std::ptrdiff_t>(4 * i));
  }
  return rgba;
}

bool WriteScreenPng(const std::filesystem::path& path, std::string* error) {
  uint8_t* bytes = nullptr;
  const int count = zire_web_encode_png(ScreenRgba().data(), &bytes);
  const bool written =
      count > 0 &&
      WriteFileAtomic(
          path, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)),
          nullptr);
  std::free(bytes);
  if (!written && error) *error = "cannot write " + path.string();
  return written;
}

}  // namespace zire

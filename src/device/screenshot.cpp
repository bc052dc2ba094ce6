// Screenshots (see screenshot.h): the PNG is made in memory with libpng, then written
// completely or not at all.
#include "device/screenshot.h"

#include <png.h>

#include <array>
#include <new>
#include <string>
#include <vector>

#include "device/files.h"  // WriteFileAtomic
#include "device/graphics.h"
#include "device/nibbles.h"
#include "device/palette.h"

namespace zire {

namespace {

// libpng's output: the bytes go to the end of the string.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  bool stored = true;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// The screen as it is: 4-bit indices into a palette of its 16 colours, two pixels a byte,
// rows unfiltered and deflated at zlib's fastest level (a 16-colour screen compresses well
// without more effort).
bool EncodePng(const std::array<png_color, 16>& colors, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_window_bits(png, 13);
  png_set_compression_mem_level(png, 5);
  png_write_info(png, info);
  const auto& pixels = Graphics().pixels;
  std::array<uint8_t, kScreenWidth / 2> row{};
  for (size_t y = 0; y < kScreenHeight; ++y) {
    PackNibbles(pixels.data() + y * kScreenWidth, kScreenWidth, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenPng(const std::filesystem::path& path, std::string* error) {
  std::array<png_color, 16> colors{};
  for (int i = 0; i < 16; ++i) {
    const auto rgb = RgbOf(i);
    colors[static_cast<size_t>(i)] = {rgb[0], rgb[1], rgb[2]};
  }
  std::string bytes;
  bytes.reserve(32 * 1024);
  if (!EncodePng(colors, bytes) || !WriteFileAtomic(path, bytes, nullptr)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace zire

// Screenshots (see screenshot.h): the PNG is made in memory with libpng, then written
// completely or not at all.
#include "device/screenshot.h"

#include <png.h>

#include <new>
#include <string>
#include <vector>

#include "device/files.h"  // WriteFileAtomic
#include "device/graphics.h"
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

bool EncodePng(const std::vector<uint8_t>& rgb, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    png_write_row(png, rgb.data() + static_cast<size_t>(y) * kScreenWidth * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenPng(const std::filesystem::path& path, std::string* error) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3);
  const auto& pixels = Graphics().pixels;
  std::array<std::array<uint8_t, 3>, 16> colors;
  for (int i = 0; i < 16; ++i) colors[i] = RgbOf(i);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto& c = colors[pixels[i] & 15];
    rgb[3 * i] = c[0];
    rgb[3 * i + 1] = c[1];
    rgb[3 * i + 2] = c[2];
  }
  std::string bytes;
  if (!EncodePng(rgb, bytes) || !WriteFileAtomic(path, bytes, nullptr)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace zire

// Screenshots (see screenshot.h), written with libpng through a temporary file.
#include "device/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "device/graphics.h"
#include "device/palette.h"

namespace zire {

namespace {

bool WritePng(std::FILE* file, const std::vector<uint8_t>& rgb) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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
  std::filesystem::path temp = path;
  temp += ".tmp~";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  bool ok = file && WritePng(file, rgb);
  if (file && std::fclose(file) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace zire

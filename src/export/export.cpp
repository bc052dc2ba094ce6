// Formats, sizes and the writing of a picture (see export.h): the scene's sketch is painted
// by the painter module on a surface of the format, whose bytes are gathered in memory and
// written whole or not at all.
#include "export/export.h"

#include <cctype>
#include <charconv>

#include "device/files.h"           // WriteFileAtomic
#include "export/painter_module.h"  // PaintSketch
#include "export/scene.h"           // SketchScene

namespace zire {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t k = 0; k < end.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[k])) != end[k]) return false;
  }
  return true;
}

// A whole number from 1 to kMaxPictureSide, written with digits only.
std::optional<int> Side(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || v < 1 || v > kMaxPictureSide) {
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(std::string_view fileName) {
  if (EndsWithNoCase(fileName, ".png")) return PictureFormat::kPng;
  if (EndsWithNoCase(fileName, ".svg")) return PictureFormat::kSvg;
  if (EndsWithNoCase(fileName, ".pdf")) return PictureFormat::kPdf;
  return std::nullopt;
}

std::optional<PictureSize> ParsePictureSize(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = Side(text.substr(0, x));
  const std::optional<int> height = Side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PictureSize{*width, *height};
}

bool ExportPicture(const std::filesystem::path& path, PictureSize size, const PictureLabels& labels,
                   std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return false;
  };
  const std::optional<PictureFormat> format = PictureFormatOf(path.filename().string());
  if (!format) return fail("unknown picture type (" + std::string(kPictureFormatsText) + ")");
  std::string bytes, why;
  if (!PaintSketch(SketchScene(labels), *format, size.width, size.height, &bytes, &why)) {
    return fail(why);
  }
  return WriteFileAtomic(path, bytes, error);  // its message names the file
}

}  // namespace zire

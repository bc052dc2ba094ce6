// Pictures to publish: the current picture drawn smooth at any size and written as PNG, SVG
// or PDF, from the command line or from the command panel's "export picture" entry.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "export/sketch.h"  // PictureFormat

namespace zire {

// The format a file name asks for by its extension (.png, .svg, .pdf in any case).
std::optional<PictureFormat> PictureFormatOf(std::string_view fileName);
inline constexpr std::string_view kPictureFormatsText = "the name ends in .png, .svg or .pdf";

// Pixels of a PNG, px of an SVG, points of a PDF page.
struct PictureSize {
  int width = 1600, height = 1200;
};
inline constexpr int kMaxPictureSide = 10000;

// "WxH" (or "WXH"): two whole numbers from 1 to kMaxPictureSide, nothing else.
std::optional<PictureSize> ParsePictureSize(std::string_view text);
inline constexpr std::string_view kPictureSizeText = "the size is WxH, each from 1 to 10000";

// The atom labels of the picture, as the PostScript options set them.
struct PictureLabels {
  bool on = false;
  double size = 6;  // in screen pixels of the picture area
};

// Draws the picture of the last drawing (its view, painter's order and colours) over `size`
// and writes it to `path` in the format of its name, whole or not at all. False, with `error`
// saying why, when the name has no known format or the file cannot be written.
bool ExportPicture(const std::filesystem::path& path, PictureSize size, const PictureLabels& labels,
                   std::string* error);

// The folder of the pictures the panel entry writes.
inline constexpr std::string_view kExportFolder = "EXPORT";

// The panel entry: asks for the file name (in EXPORT\, created when missing; the cell file's
// name with ".PNG" by default) and the size, writes the picture and names the file written in
// the message field; a bad answer or a file that cannot be written is shown as a problem.
void ExportPictureDialog(const PictureLabels& labels);

// The default answer of the file-name prompt for a cell file: its name up to the first ".",
// without folders, with ".PNG" ("PICTURE.PNG" when nothing is left).
std::string DefaultPictureName(std::string_view cellFileName);

}  // namespace zire

// The "export picture" entry of the command panel (see export.h): two prompts, then the
// picture in EXPORT\.
#include <filesystem>
#include <string>
#include <system_error>

#include "device/files.h"           // ResolvePath
#include "export/export.h"          // ExportPicture, ParsePictureSize, PictureFormatOf
#include "export/painter_module.h"  // PainterAvailable
#include "model/model.h"            // Model().cellFileName
#include "ui/entry.h"               // AskText
#include "ui/message.h"             // ShowProblem
#include "ui/panels.h"              // ShowStatusText, UseStructureWindow

namespace zire {

namespace {

constexpr std::string_view kDefaultSize = "1600x1200";
constexpr std::size_t kStatusFieldChars = 34;  // of 8 pixels in the message field

// A name that stays a file of EXPORT\: no folder marks, no drive, something before its point.
bool PlainFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos && name[0] != '.';
}

// The folder of the pictures, made when it is missing.
void MakeExportFolder() {
  std::error_code ec;
  const std::filesystem::path folder = ResolvePath(kExportFolder);
  if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
}

// "written: EXPORT\NAME", its start cut when it does not fit the field.
std::string WrittenText(const std::string& dosName) {
  std::string text = "written: " + dosName;
  if (text.size() > kStatusFieldChars) {
    text = "..." + text.substr(text.size() - (kStatusFieldChars - 3));
  }
  return text;
}

}  // namespace

std::string DefaultPictureName(std::string_view cellFileName) {
  const std::size_t slash = cellFileName.find_last_of("/\\");
  if (slash != std::string_view::npos) cellFileName.remove_prefix(slash + 1);
  std::string stem(cellFileName.substr(0, cellFileName.find('.')));
  return (stem.empty() ? "PICTURE" : stem) + ".PNG";
}

void ExportPictureDialog(const PictureLabels& labels) {
  UseStructureWindow();
  std::string why;
  if (!PainterAvailable(&why)) {  // said before any question is asked
    ShowProblem("pictures cannot be exported here", why);
    return;
  }
  const std::string defaultName = DefaultPictureName(Model().cellFileName);
  std::string name = AskText("picture file [" + defaultName + "]: ", defaultName, 255);
  if (name.find('.') == std::string::npos) name += ".PNG";
  const std::string dosName = std::string(kExportFolder) + "\\" + name;
  if (!PlainFileName(name)) {
    ShowProblem(dosName + ": not a file name", dosName + ": a picture is a file of EXPORT\\");
    return;
  }
  if (!PictureFormatOf(name)) {
    ShowProblem(dosName + ": unknown picture type",
                dosName + ": unknown picture type (" + std::string(kPictureFormatsText) + ")");
    return;
  }
  const std::string sizeText =
      AskText("size WxH [" + std::string(kDefaultSize) + "]: ", kDefaultSize, 255);
  const std::optional<PictureSize> size = ParsePictureSize(sizeText);
  if (!size) {
    ShowProblem("size " + sizeText + " not understood",
                "size " + sizeText + " not understood: " + std::string(kPictureSizeText));
    return;
  }
  MakeExportFolder();
  std::string error;
  if (!ExportPicture(ResolvePath(dosName), *size, labels, &error)) {
    ShowProblem(dosName + " cannot be written", error);
    return;
  }
  UseStructureWindow();
  ShowStatusText(WrittenText(dosName));
}

}  // namespace zire

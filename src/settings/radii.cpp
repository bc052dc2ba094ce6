// Radius sets (see radii.h).
#include "settings/radii.h"

#include <algorithm>  // std::min
#include <array>
#include <string>

#include "device/files.h"            // ResolvePath, ReadWholeFile
#include "settings/element_table.h"  // Elements, kElementCount
#include "settings/free_format.h"    // FreeReader, ParseSingle

namespace zire {

namespace {

constexpr std::array<std::string_view, kRadiiSetCount> kSetNames = {
    "atomic radii", "van der Waals", "metalic radii", "covalent radii", "user defined"};

constexpr int kNameField = 7;

// One line of the radii file: the name field, then the set-th number.
bool RadiusOnLine(std::string_view line, int set, float& radius) {
  FreeReader in(line.substr(std::min(line.size(), static_cast<size_t>(kNameField))));
  for (int k = 1; k <= set; ++k) {
    std::string_view token = in.NextToken(true);
    if (token.empty() || !ParseSingle(token, radius)) return false;
  }
  return true;
}

}  // namespace

std::string_view RadiiSetName(int set) {
  return set >= 1 && set <= kRadiiSetCount ? kSetNames[static_cast<size_t>(set - 1)] : "";
}

bool ReadRadiiSet(int set) {
  if (set < 1 || set > kRadiiSetCount) return false;
  std::string text;
  if (!ReadWholeFile(ResolvePath(kRadiiPath), text)) return false;
  std::array<float, kElementCount> radii{};
  if (!ParseRadiiSet(text, set, radii)) return false;
  for (int z = 1; z <= kElementCount; ++z) {
    Elements().entry[static_cast<size_t>(z)].radius = radii[static_cast<size_t>(z - 1)];
  }
  return true;
}

bool ParseRadiiSet(std::string_view text, int set, std::array<float, kElementCount>& radii) {
  if (set < 1 || set > kRadiiSetCount) return false;
  std::string_view rest(text);
  for (float& radius : radii) {
    if (rest.empty()) return false;  // fewer than 106 lines
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!RadiusOnLine(line, set, radius)) return false;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return true;
}

#include "settings/free_format.h"  // FreeReader, ParseSingle
}  // namespace zire

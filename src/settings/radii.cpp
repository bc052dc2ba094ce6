// Radius sets and the radius factor (see radii.h).
#include "settings/radii.h"

#include <algorithm>  // std::min
#include <array>
#include <cfloat>  // FLT_MAX
#include <cmath>   // std::isfinite, std::fabs
#include <string>

#include "device/files.h"            // ResolvePath, ReadWholeFile
#include "device/mouse.h"            // HideMouse, ShowMouse, LimitMouse, WaitForClickOrKey
#include "settings/element_table.h"  // Elements, kElementCount
#include "settings/free_format.h"    // FreeReader, ParseSingle
#include "settings/settings.h"       // CurrentSettings
#include "ui/entry.h"                // AskReal, RealText
#include "ui/message.h"              // ShowProblem
#include "ui/panels.h"               // DrawPanel, CentredShadowText, Pause, UseWholeScreen
#include "ui/screen_save.h"          // SaveArea, RestoreArea

namespace zire {

namespace {

constexpr std::array<std::string_view, kRadiiSetCount> kSetNames = {
    "atomic radii", "van der Waals", "metalic radii", "covalent radii", "user defined"};

constexpr int kNameField = 7;

// The set under a left click at screen row y: five rows of 20 pixels from 295, the last one
// reaching 395; 0 outside.
int SetAtRow(int y) {
  if (y < 295 || y > 395) return 0;
  return y >= 375 ? 5 : (y - 295) / 20 + 1;
}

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

int ChooseRadiiSet() {
  HideMouse();
  SaveArea(350, 270, 500, 410, 2);
  for (int set = 1; set <= kRadiiSetCount; ++set) {
    int y = 250 + 20 * set;
    DrawPanel(353, y, 125, 20, 1, 7, 8);
    CentredShadowText(353, 478, y + 6, 3, RadiiSetName(set));
  }
  Pause();
  LimitMouse(353, 478, 295, 395);
  ShowMouse();
  int choice = -1;
  while (choice < 0) {
    ClickOrKey press = WaitForClickOrKey();
    if (press.buttons == kLeftButton) {
      int set = SetAtRow(press.y);
      if (set > 0) choice = set;
    } else if (press.buttons == kRightButton) {  // the right button, or Enter
      choice = 0;
    }
  }
  RestoreArea(350, 270, 2);
  FreeMouse();
  return choice;
}

void LoadRadiiSet() {
  int set = ChooseRadiiSet();
  if (set > 0) {
    if (!ReadRadiiSet(set)) ShowProblem("IONRADII.DAT missing or incomplete! Click Mouse!");
    UseWholeScreen();
  }
  Pause();
}

std::string RadiusFactorPrompt() {
  return "Additional Radius Factor [" + RealText(CurrentSettings().RadiusFactor, 3, 1) + "]:";
}

void AskRadiusFactor() {
  float& factor = CurrentSettings().RadiusFactor;
  double answer = AskReal(RadiusFactorPrompt(), factor);
  // A typed number too large for single precision keeps the old factor.
  if (std::isfinite(answer) && std::fabs(answer) <= static_cast<double>(FLT_MAX))
    factor = static_cast<float>(answer);
}

}  // namespace zire

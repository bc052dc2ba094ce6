// The radius-set menu and the radius factor (see radii_menu.h).
#include "options/radii_menu.h"

#include <cfloat>  // FLT_MAX
#include <cmath>   // std::isfinite, std::fabs

#include "device/mouse.h"       // HideMouse, ShowMouse, LimitMouse, WaitForClickOrKey
#include "settings/radii.h"     // RadiiSetName, ReadRadiiSet, kRadiiSetCount
#include "settings/settings.h"  // CurrentSettings
#include "ui/entry.h"           // AskReal, RealText
#include "ui/message.h"         // ShowProblem
#include "ui/panels.h"          // DrawPanel, CentredShadowText, Pause, UseWholeScreen
#include "ui/screen_save.h"     // SaveArea, RestoreArea

namespace zire {

namespace {

// The set under a left click at screen row y: five rows of 20 pixels from 295, the last one
// reaching 395; 0 outside.
int SetAtRow(int y) {
  if (y < 295 || y > 395) return 0;
  return y >= 375 ? 5 : (y - 295) / 20 + 1;
}

}  // namespace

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

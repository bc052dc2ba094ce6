// The bonds menu and the click-driven bond-length search (see bonds.h).
#include <algorithm>
#include <array>
#include <string>

#include "device/mouse.h"   // WaitForClickOrKey, LimitMouse, FreeMouse
#include "model/model.h"    // Model().atomTable.built
#include "render/redraw.h"  // Redraw
#include "tools/bonds.h"
#include "tools/pick.h"  // PickDistinctAtoms, ToolFeedback
#include "ui/entry.h"    // AskReal
#include "ui/message.h"  // OpenMessage, CloseMessage, ShowProblem
#include "ui/panels.h"   // DrawPanel, CentredShadowText, ShowStatusText, UseStructureWindow, Pause
#include "ui/screen_save.h"  // SaveArea, RestoreArea

namespace zire {

namespace {

constexpr int kMenuSlot = 2;
constexpr float kDefaultTolerance = 0.05f;

// The item under a left click at screen row y (the pointer is held inside the menu).
int MenuItemAt(int y) {
  if (y >= 370 && y <= 389) return 1;
  if (y >= 390 && y <= 409) return 2;
  if (y >= 410 && y <= 430) return 3;
  return 0;
}

void DrawMenu() {
  HideMouse();
  UseStructureWindow();
  SaveArea(400, 320, 515, 410, kMenuSlot);
  for (int item = 1; item <= 3; ++item) {
    const int y = 345 + 20 * (item - 1);
    DrawPanel(403, y, 105, 20, 1, 7, 8);
    CentredShadowText(403, 508, y + 6, 3, BondsMenuLabel(item));
  }
  Pause();
  LimitMouse(403, 508, 370, 430);
  ShowMouse();
}

// Waits for the choice: 1..3 for an item, 0 for a right click or Enter (the menu closes
// without action). Other clicks and keys wait again.
int ChooseItem() {
  for (;;) {
    const ClickOrKey press = WaitForClickOrKey();
    if (press.buttons == kRightButton) return 0;
    if (press.buttons != kLeftButton) continue;
    if (int item = MenuItemAt(press.y); item != 0) return item;
  }
}

}  // namespace

std::string BondsMenuLabel(int item) {
  switch (item) {
    case 1:
      return "add bonds";
    case 2:
      return "kill bonds";
    default:
      return Bonds().bondsHidden ? "show bonds" : "hide bonds";
  }
}

void BondsMenu() {
  DrawMenu();
  const int item = ChooseItem();
  RestoreArea(400, 320, kMenuSlot);
  if (item == 1) {
    FreeMouse();
    SearchBondsByLength();
  } else if (item == 2) {
    KillBonds();
  } else if (item == 3) {
    ToggleBondsShown();
  }
  FreeMouse();
  if (item != 0) Redraw(kRebuild);
  Pause();
}

void AutoBonds() {
  if (!Model().atomTable.built) return;  // no structure shown
  const int added = AddBondsByCovalentRadii();
  if (added == kTooManyBonds) {
    ShowProblem("Too many bonds: none added!", TooManyBondsText(Model().atomTable.count));
    return;
  }
  Redraw(kRebuild);
  UseStructureWindow();
  ShowStatusText("auto bonds: " + std::to_string(added) + " added" +
                 (Bonds().bondsHidden ? " (hidden)" : ""));
}

void SearchBondsByLength() {
  std::array<int, 3> atoms{};
  ToolFeedback feedback("bonds");
  if (!PickDistinctAtoms("Click two atoms to set bondlength !", 2, atoms, &feedback)) return;
  const float reference = FractionalSeparation(atoms[0], atoms[1]);
  feedback.Prompt("type the tolerance");
  // Every search starts from the same default; the prompt names it.
  const float tolerance = ToSingle(AskReal(TolerancePrompt(reference), kDefaultTolerance));
  feedback.End();
  OpenMessage("Calculating interatomic distances");
  AddBondsAtSeparation(reference, tolerance);
  CloseMessage();
}

}  // namespace zire

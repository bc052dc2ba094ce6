// The options page (see options_dialog.h). Drawing coordinates are in the structure window,
// whose origin is the screen point (0, 25); the mouse reports screen coordinates.
#include "options/options_dialog.h"

#include <cfloat>  // FLT_MAX
#include <cmath>   // std::isfinite, std::fabs
#include <string_view>

#include "device/graphics.h"         // Bar, Rectangle, OutTextXY, SetViewPort
#include "device/mouse.h"            // HideMouse, ShowMouse, WaitForClickOrKey
#include "options/radii_menu.h"      // LoadRadiiSet, AskRadiusFactor
#include "settings/element_table.h"  // Elements, ElementAt, FillElementSymbols
#include "settings/settings.h"       // CurrentSettings
#include "ui/entry.h"                // AskReal, RealText, IntTextPlain
#include "ui/keep_viewport.h"        // KeepViewport
#include "ui/panels.h"               // DrawButton, DrawPanel, frames, shadowed text, Pause
#include "ui/screen_save.h"          // SaveScreenToFiles, LoadScreenFromFiles

namespace zire {

namespace {

constexpr int kCellWidth = 32;  // table places, in pixels
constexpr int kCellHeight = 35;
constexpr int kLabelColour = 7;

// The buttons below the table: left edge, caption.
constexpr int kButtonTop = 378;
constexpr int kPerspectiveX = 254, kLoadRadiiX = 365, kRadiusFactorX = 476;
// The "bonds on open" switch, in the free row between the table and the buttons.
constexpr int kSwitchX = 32, kSwitchTop = 358, kSwitchWidth = 216, kSwitchHeight = 14;

ElementEntry& Element(int z) {
  return Elements().entry[static_cast<size_t>(z)];
}

// Hides the cursor for the lifetime of the object (the driver counts hides and shows).
struct CursorHidden {
  CursorHidden() { HideMouse(); }
  ~CursorHidden() { ShowMouse(); }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;
};

// Drawing clipped to a rectangle of the current viewport while the object lives; coordinates
// are then relative to the rectangle's top left corner.
class ClipTo {
 public:
  ClipTo(int x1, int y1, int x2, int y2) {
    const GraphicsState& g = Graphics();
    const int left = g.vpLeft, top = g.vpTop;
    SetViewPort(left + x1, top + y1, left + x2, top + y2, true);
  }

 private:
  KeepViewport keep_;  // the caller's viewport, taken before the constructor's body runs
};

void PlainText(int x, int y, int colour, std::string_view text) {
  SetColor(colour);
  OutTextXY(x, y, text);
}

int CellLeft(int element) {
  return kCellWidth * Element(element).column;
}
int CellTop(int element) {
  return kCellHeight * Element(element).row + 8;
}

std::string RadiusText(float radius) {
  return RealText(radius, 3, 1);
}

// The radius text of a cell, clipped to the inside of the cell's outline.
void CellRadiusText(int element, int colour, float radius) {
  const int x = CellLeft(element), y = CellTop(element);
  ClipTo clip(x + 1, y + 1, x + 29, y + 29);
  PlainText(1, 20, colour, RadiusText(radius));  // (x + 2, y + 21) in the window
}

void DrawColourButton(int x, uint8_t colour, std::string_view caption) {
  DrawButton(x, kButtonTop, 105, 33, 1, colour, 8, colour, caption);
}

void DrawPlainButton(int x, std::string_view caption) {
  DrawButton(x, kButtonTop, 105, 33, 1, 7, 8, 3, caption);
  DrawBevel(x - 1, kButtonTop - 1, 106, 34, 7, 0);
}

void DrawBondsSwitch() {
  DrawButton(kSwitchX, kSwitchTop, kSwitchWidth, kSwitchHeight, 1, 7, 8, 3,
             BondsOnOpenCaption(CurrentSettings().AutoBondsOnOpen));
}

void ShowPerspectiveValue() {
  CentredShadowText(254, 359, 420, kLabelColour,
                    RealText(CurrentSettings().PerspectiveFactor, 4, 2));
}

void ShowRadiusFactorValue() {
  CentredShadowText(472, 587, 420, kLabelColour, RealText(CurrentSettings().RadiusFactor, 4, 2));
}

void DrawLegend() {
  DrawPanel(32, 288, 65, 65, 1, 7, 8);
  PlainText(40, 293, kLabelColour, "atomic");
  PlainText(40, 301, kLabelColour, "number");
  PlainText(52, 321, kLabelColour, "NAME");
  PlainText(40, 341, kLabelColour, "radius");
  DrawPanel(225, 252, 348, 31, 1, 7, 8);
  PlainText(233, 259, kLabelColour, "left  mouse click -> change atom color");
  PlainText(233, 269, kLabelColour, "right mouse click -> change atom radius");
  CentredLargeText(94, 416, 90, kLabelColour, "PERIODIC TABLE");
  CentredLargeText(94, 416, 110, kLabelColour, "of elements");
}

void DrawButtons() {
  const Settings& s = CurrentSettings();
  DrawColourButton(32, s.CellColor, "Cell Color");
  DrawColourButton(143, s.BondColor, "Bond Color");
  DrawPlainButton(kPerspectiveX, "Perspective");
  DrawPlainButton(kLoadRadiiX, "Load Radii");
  DrawPlainButton(kRadiusFactorX, "Rad.Factor");
  DrawBondsSwitch();
  ShowPerspectiveValue();
  ShowRadiusFactorValue();
  DrawMessageFrame(589, 380, 30, 30, 8, 7, 8, 13, "OK");
}

void DrawTableLabels() {
  struct Numeral {
    int x, y;
    const char* text;
  };
  constexpr Numeral kGroups[] = {{40, 32, "I"},    {70, 65, "II"},   {420, 65, "III"},
                                 {452, 65, "IV"},  {490, 65, "V"},   {517, 65, "VI"},
                                 {545, 65, "VII"}, {575, 32, "VIII"}};
  for (const Numeral& n : kGroups) PlainText(n.x, n.y, kLabelColour, n.text);
  for (int row = 1; row <= 7; ++row) {
    PlainText(20, kCellHeight * row + 20, kLabelColour, IntTextPlain(row));
  }
}

void DrawPage() {
  CursorHidden hidden;
  DrawLegend();
  DrawSunkenFrame(100, 22, 440, 13, 1);
  CentredShadowText(0, 639, 25, kLabelColour, "Editing Structure Viewer Options");
  DrawButtons();
  DrawTableLabels();
  FillElementSymbols();
}

void DrawTable() {
  CursorHidden hidden;
  for (int z = 1; z <= kElementCount; ++z) DrawElementCell(z);
}

// A number typed into a prompt as a single; one too large for a single keeps `current`.
float SingleOr(double typed, float current) {
  if (!std::isfinite(typed) || std::fabs(typed) > static_cast<double>(FLT_MAX)) return current;
  return static_cast<float>(typed);
}

void AskRadius(int element) {
  Pause();
  ElementEntry& e = Element(element);
  const float old = e.radius;
  e.radius = SingleOr(AskReal(RadiusPrompt(element), old), old);
  CursorHidden hidden;
  CellRadiusText(element, e.color, old);
  CellRadiusText(element, 0, e.radius);
}

void TableClick(const ClickOrKey& press) {
  const int element = ElementAtPoint(press.x, press.y);
  if (element == 0) return;
  if (press.buttons == kLeftButton) {
    ElementEntry& e = Element(element);
    e.color = NextElementColour(e.color);
    DrawElementCell(element);
    Pause();
  } else if (press.buttons == kRightButton) {
    AskRadius(element);
  }
}

void NextCellColour() {
  Settings& s = CurrentSettings();
  s.CellColor = NextSettingColour(s.CellColor);
  DrawColourButton(32, s.CellColor, "Cell Color");
  Pause();
}

void NextBondColour() {
  Settings& s = CurrentSettings();
  s.BondColor = NextSettingColour(s.BondColor);
  DrawColourButton(143, s.BondColor, "Bond Color");
  Pause();
}

void ToggleBondsOnOpen() {
  Settings& s = CurrentSettings();
  s.AutoBondsOnOpen = !s.AutoBondsOnOpen;
  DrawBondsSwitch();
  Pause();
}

void ChangePerspective() {
  AskPerspectiveFactor();
  FillGreyBar(254, 418, 359, 430);
  ShowPerspectiveValue();
}

void ChangeRadiusFactor() {
  AskRadiusFactor();
  FillGreyBar(472, 418, 587, 430);
  ShowRadiusFactorValue();
}

void Close() {
  UseWholeScreen();
  LoadScreenFromFiles("v");
  DeleteScreenFiles("v");
  UseStructureWindow();
}

}  // namespace

OptionsTarget OptionsTargetAt(int x, int y) {
  const int switchTop = kSwitchTop + kStructureWindowTop;  // on the screen
  if (y >= switchTop && y <= switchTop + kSwitchHeight && x > kSwitchX &&
      x < kSwitchX + kSwitchWidth) {
    return OptionsTarget::BondsOnOpen;
  }
  if (y <= 403 || y >= 437) return OptionsTarget::Table;
  if (x > 32 && x < 137) return OptionsTarget::CellColour;
  if (x > 143 && x < 248) return OptionsTarget::BondColour;
  if (x > 254 && x < 358) return OptionsTarget::Perspective;
  if (x > 365 && x < 470) return OptionsTarget::LoadRadii;
  if (x > 475 && x < 580) return OptionsTarget::RadiusFactor;
  if (x > 587 && x < 621) return OptionsTarget::Ok;
  return OptionsTarget::Table;
}

int ElementAtPoint(int x, int y) {
  // Division in C++ cuts towards zero: points above the first row give row 0, no element.
  return ElementAt((y - 33) / kCellHeight, x / kCellWidth);
}

uint8_t NextElementColour(uint8_t colour) {
  return static_cast<uint8_t>(colour > 14 ? colour - 14 : colour + 1);
}

uint8_t NextSettingColour(uint8_t colour) {
  return static_cast<uint8_t>(colour >= 15 ? 0 : colour + 1);
}

std::string BondsOnOpenCaption(bool autoBonds) {
  return autoBonds ? "bonds on open: auto" : "bonds on open: off";
}

std::string RadiusPrompt(int element) {
  return "New Radius for " + Element(element).symbol + ": ";
}

std::string PerspectivePrompt() {
  return "Perpective Factor [" + RealText(CurrentSettings().PerspectiveFactor, 3, 1) + "]:";
}

void AskPerspectiveFactor() {
  float& factor = CurrentSettings().PerspectiveFactor;
  factor = SingleOr(AskReal(PerspectivePrompt(), factor), factor);
}

void DrawElementCell(int element) {
  CursorHidden hidden;
  const ElementEntry& e = Element(element);
  const int x = CellLeft(element), y = CellTop(element);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetFillStyle(SolidFill, e.color);
  Bar(x, y, x + 30, y + 30);
  SetColor(0);
  Rectangle(x, y, x + 30, y + 30);
  {
    ClipTo clip(x + 1, y + 1, x + 29, y + 29);
    PlainText(1, 1, 0, IntTextPlain(e.number));  // (x + 2, y + 2)
    PlainText(7, 11, 0, e.symbol);               // (x + 8, y + 12)
  }
  CellRadiusText(element, 0, e.radius);  // (x + 2, y + 21)
}

void OptionsDialog() {
  UseWholeScreen();  // the bands are the whole screen, whichever viewport the caller left
  SaveScreenToFiles("v");
  UseStructureWindow();
  ClearStructureWindow();
  DrawWindowFrame(5, 8, 629, 438, 7);
  DrawPage();
  bool drawTable = true;
  for (;;) {
    if (drawTable) DrawTable();
    drawTable = false;
    const ClickOrKey press = WaitForClickOrKey();
    if (press.buttons == 0) continue;  // a key other than Enter
    switch (OptionsTargetAt(press.x, press.y)) {
      case OptionsTarget::Table:
        TableClick(press);
        break;
      case OptionsTarget::CellColour:
        NextCellColour();
        break;
      case OptionsTarget::BondColour:
        NextBondColour();
        break;
      case OptionsTarget::Perspective:
        ChangePerspective();
        break;
      case OptionsTarget::LoadRadii:
        LoadRadiiSet();
        UseStructureWindow();
        drawTable = true;
        break;
      case OptionsTarget::RadiusFactor:
        ChangeRadiusFactor();
        break;
      case OptionsTarget::BondsOnOpen:
        ToggleBondsOnOpen();
        break;
      case OptionsTarget::Ok:
        return Close();
    }
  }
}

}  // namespace zire

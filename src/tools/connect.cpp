// The connect dialog (see connect.h).
#include "tools/connect.h"

#include <array>

#include "device/graphics.h"    // SetColor, SetLineStyle, Line
#include "device/mouse.h"       // WaitForClick, HideMouse, ShowMouse
#include "settings/settings.h"  // BondColor: the start colour
#include "tools/bonds.h"        // Bonds().connectionList
#include "tools/pick.h"         // PickDistinctAtoms, ToolFeedback
#include "ui/panels.h"          // DrawWindowFrame, DrawField, DrawPanel, UseStructureWindow
#include "ui/screen_save.h"     // SaveArea, RestoreArea

namespace zire {

namespace {

constexpr int kDialogSlot = 2;

// The x ranges of the four width and style samples (open at both ends for clicks).
constexpr std::array<std::array<int, 2>, 4> kSampleSpans = {
    {{20, 70}, {80, 130}, {140, 195}, {205, 260}}};

// A line of width code 1..4 from x1 to x2 about row y: 1 one thin line on y, 2 thin lines
// on y and y + 1, 3 one thick line on y, 4 thick lines on y - 1 and y + 1.
void WidthLines(int x1, int x2, int y, int width, int style) {
  const int thickness = width >= 3 ? ThickWidth : NormWidth;
  SetLineStyle(style, 0, thickness);
  if (width == 4) {
    Line(x1, y - 1, x2, y - 1);
    Line(x1, y + 1, x2, y + 1);
  } else {
    Line(x1, y, x2, y);
    if (width == 2) Line(x1, y + 1, x2, y + 1);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
}

// 1..4 for a click inside one of the sample spans, 0 beside them.
int SampleAt(int x) {
  for (int k = 0; k < 4; ++k) {
    const auto& span = kSampleSpans[static_cast<std::size_t>(k)];
    if (x > span[0] && x < span[1]) return k + 1;
  }
  return 0;
}

}  // namespace

bool ApplyConnectClick(ConnectStyle& style, int x, int y) {
  if (x > 270 && x < 330 && y > 445 && y < 458) return true;
  if (x > 20 && x < 260 && y > 445 && y < 458) {
    style.color = static_cast<uint8_t>((x - 20) / 15);
  } else if (y > 419 && y < 430) {
    if (int k = SampleAt(x); k != 0) style.width = static_cast<uint8_t>(k);
  } else if (y > 431 && y < 441) {
    if (int k = SampleAt(x); k != 0) style.lineStyle = static_cast<uint8_t>(k - 1);
  }
  return false;
}

void DrawConnectDialog() {
  UseStructureWindow();
  DrawWindowFrame(10, 390, 340, 55, 14);
  DrawField(270, 397, 60, 15, 0, 7);
  DrawPanel(270, 420, 60, 13, 1, 11, 3);
  CentredShadowText(270, 330, 423, 11, "okay");
  for (int k = 0; k < 16; ++k) DrawPanel(20 + 15 * k, 420, 15, 13, 1, 7, k);
  HideMouse();
  SetColor(0);
  for (int k = 0; k < 4; ++k) {
    const auto& span = kSampleSpans[static_cast<std::size_t>(k)];
    WidthLines(span[0], span[1], 400, k + 1, SolidLn);
    SetLineStyle(k, 0, NormWidth);
    Line(span[0], 410, span[1], 410);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
  ShowMouse();
}

void DrawConnectPreview(const ConnectStyle& style) {
  UseStructureWindow();
  DrawField(270, 397, 60, 15, 0, 7);
  HideMouse();
  SetColor(style.color);
  WidthLines(275, 325, 404, style.width, style.lineStyle);
  ShowMouse();
}

void ConnectAtoms() {
  std::array<int, 3> atoms{};
  ToolFeedback feedback("connect");
  if (!PickDistinctAtoms("Click two atoms to set bondlength !", 2, atoms, &feedback)) return;
  feedback.Prompt("colour, width, style, okay");
  UseStructureWindow();
  SaveArea(5, 380, 360, 450, kDialogSlot);
  DrawConnectDialog();
  ConnectStyle style{CurrentSettings().BondColor, 0, 1};
  DrawConnectPreview(style);
  bool okay = false;
  while (!okay) {
    const MouseResult click = TakeClick();
    okay = ApplyConnectClick(style, click.x, click.y);
    DrawConnectPreview(style);
    Pause();
  }
  UseStructureWindow();
  RestoreArea(5, 380, kDialogSlot);
  feedback.End();
  Bonds().connectionList.push_front(BondRecord{static_cast<int32_t>(atoms[0]),
                                               static_cast<int32_t>(atoms[1]), 1, style.lineStyle,
                                               style.color, style.width});
}

}  // namespace zire

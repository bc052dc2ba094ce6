// The fixed screen (see screen.h).
#include "shell/screen.h"

#include <array>
#include <string>

#include "device/clock.h"       // Now, Random, ResetRandom
#include "device/graphics.h"    // lines, arcs, flood fill, pixels
#include "device/input.h"       // BackendTitle
#include "device/mouse.h"       // HideMouse, ShowMouse
#include "settings/settings.h"  // PaperColor
#include "ui/panels.h"          // DrawPanel, DrawField, shadowed text, viewports
#include "ui/text_format.h"     // ClockText
#include "view/view.h"          // StereoOn, ShowCellBox

namespace zire {

namespace {

ScreenState screenState;

constexpr int kIconOutline = 0;
constexpr int kIconFill = 11;
constexpr int kIconAxis = 13;

void Outlines() {
  SetColor(kIconOutline);
  SetLineStyle(SolidLn, 0, NormWidth);
}

void FillAt(int x, int y, int colour) {
  SetFillStyle(SolidFill, colour);
  FloodFill(x, Y(y), kIconOutline);
}

// A closed outline through screen points, back to the first.
template <size_t N>
void Polygon(const std::array<std::array<int, 2>, N>& points) {
  MoveTo(points[0][0], Y(points[0][1]));
  for (size_t i = 1; i <= N; ++i) {
    const auto& from = points[i - 1];
    const auto& to = points[i % N];
    LineRel(to[0] - from[0], to[1] - from[1]);
  }
}

// Relative lines from a screen point.
template <size_t N>
void Path(int x, int y, const std::array<std::array<int, 2>, N>& steps) {
  MoveTo(x, Y(y));
  for (const auto& d : steps) LineRel(d[0], d[1]);
}

void AxisLine(int x1, int y1, int x2, int y2) {
  SetColor(kIconAxis);
  Line(x1, Y(y1), x2, Y(y2));
}

void RotateAboutAxis2Icon() {
  Outlines();
  Ellipse(40, Y(65), 270, 190, 6, 10);
  Ellipse(44, Y(65), 270, 190, 6, 10);
  Path<4>(34, 68, {{{-4, 0}, {6, 5}, {6, -5}, {-4, 0}}});
  FillAt(47, 65, kIconFill);
  FillAt(35, 67, kIconFill);
  AxisLine(51, 65, 53, 65);
  AxisLine(30, 65, 45, 65);
}

void RotateAboutAxis3Icon() {
  Outlines();
  Ellipse(40, Y(96), 80, 360, 10, 6);
  Ellipse(40, Y(100), 80, 360, 10, 6);
  Path<4>(43, 90, {{{0, -4}, {5, 6}, {-5, 6}, {0, -4}}});
  Path<1>(50, 96, {{{0, 4}}});
  FillAt(42, 93, kIconFill);
  FillAt(40, 104, kIconFill);
  AxisLine(40, 87, 40, 101);
  AxisLine(40, 107, 40, 109);
}

void RotateAboutAxis1Icon() {
  Outlines();
  Arc(40, Y(129), 270, 180, 6);
  Arc(40, Y(129), 270, 180, 10);
  Line(34, Y(129), 30, Y(129));
  Path<4>(40, 135, {{{0, -4}, {-5, 6}, {5, 6}, {0, -4}}});
  FillAt(47, 129, kIconFill);
  for (auto [dx, dy] :
       std::array<std::array<int, 2>, 5>{{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
    PutPixel(40 + dx, Y(129 + dy), kIconAxis);
  }
}

void ShiftUpIcon() {
  Outlines();
  Polygon<7>({{{40, 154}, {49, 160}, {44, 160}, {44, 172}, {36, 172}, {36, 160}, {31, 160}}});
  FillAt(40, 156, kIconFill);
}

void ShiftDownIcon() {
  Outlines();
  Polygon<7>({{{40, 206}, {49, 200}, {44, 200}, {44, 188}, {36, 188}, {36, 200}, {31, 200}}});
  FillAt(40, 204, kIconFill);
}

void ShiftRightIcon() {
  Outlines();
  Path<7>(33, 226, {{{10, 0}, {0, -6}, {6, 10}, {-6, 10}, {0, -6}, {-10, 0}, {0, -8}}});
  FillAt(43, 227, kIconFill);
}

void ShiftLeftIcon() {
  Outlines();
  Path<7>(48, 259, {{{-10, 0}, {0, -6}, {-6, 10}, {6, 10}, {0, -6}, {10, 0}, {0, -8}}});
  FillAt(42, 261, kIconFill);
}

void ZoomOutIcon() {
  Outlines();
  Polygon<7>({{{30, 293}, {34, 289}, {44, 293}, {40, 293}, {48, 301}, {36, 301}, {34, 293}}});
  FillAt(32, 292, kIconFill);
}

void ZoomInIcon() {
  Outlines();
  Polygon<7>({{{32, 323}, {36, 323}, {44, 331}, {48, 331}, {44, 335}, {32, 331}, {36, 331}}});
  FillAt(34, 325, kIconFill);
}

// Shifting the picture by Bar and text leaves the drawing colour and style changed; the
// pieces set what they use.
void StatusStrip() {
  UseStructureWindow();
  DrawField(5, Y(25), 50, 20, 0, 7);     // clock
  DrawField(60, Y(25), 170, 20, 0, 7);   // file
  DrawField(235, Y(25), 120, 20, 0, 7);  // atoms
  DrawField(360, Y(25), 275, 20, 0, 7);  // messages
  ShadowText(70, Y(32), 7, "file: ");
  ShadowText(245, Y(32), 7, "atoms: ");
}

void StarField() {
  SetViewPort(101, 1, 537, 13, true);
  // The stars come from a fresh start of the fixed-seed generator, so the pattern is the same
  // at every start, also after the first run drew the dots of a new configuration file.
  ResetRandom();
  for (int i = 0; i < 300; ++i) {
    int x = Random(437);
    int y = Random(13);
    int colour = Random(14) + 1;
    PutPixel(x, y, colour);
  }
}

}  // namespace

ScreenState& FixedScreen() {
  return screenState;
}

void ResetScreen() {
  screenState = ScreenState{};
}

void DrawMenuBar() {
  UseWholeScreen();
  SetFillStyle(SolidFill, 8);
  FloodFill(5, 5, 7);
  DrawPanel(0, 0, 100, 15, 1, 2, 0);
  CentredShadowText(0, 100, 4, 2, kMenuLabel);
  DrawPanel(100, 0, 439, 15, 1, 2, 0);
  DrawPanel(539, 0, 100, 15, 1, 2, 0);
  CentredShadowText(540, 640, 4, 2, "EXIT");
  StarField();
  UseWholeScreen();
  CentredShadowText(100, 540, 4, 15, "- ZIRE -");
  StatusStrip();
}

void DrawCommandColumn() {
  UseStructureWindow();
  for (int i = 0; i <= 8; ++i) DrawPanel(25, Y(50 + 33 * i), 30, 30, 1, 7, 8);
  DrawPanel(5, Y(50), 15, 96, 1, 7, 8);
  DrawPanel(5, Y(149), 15, 129, 1, 7, 8);
  DrawPanel(5, Y(281), 15, 63, 1, 7, 8);
  ShadowTextVertical(17, Y(53), 3, "Set Angle ");
  ShadowTextVertical(17, Y(152), 3, "Set dX/dY/dZ  ");
  ShadowTextVertical(17, Y(284), 3, "zoom  ");
}

void DrawCommandIcons() {
  UseStructureWindow();
  HideMouse();
  RotateAboutAxis2Icon();
  RotateAboutAxis3Icon();
  RotateAboutAxis1Icon();
  ShiftUpIcon();
  ShiftDownIcon();
  ShiftRightIcon();
  ShiftLeftIcon();
  ZoomOutIcon();
  ZoomInIcon();
  ShowMouse();
}

void DrawPictureFrame(int colour) {
  UseStructureWindow();
  DrawWindowFrame(72, Y(52), 558, 395, 7);
  FillBar(kPictureLeft, Y(kPictureTop), kPictureRight, Y(kPictureBottom), colour);
}

void DrawStereoControls(bool stereoOn) {
  UseStructureWindow();
  const std::string_view label = stereoOn ? "Mono  " : "Stereo ";
  const int iconColour = stereoOn ? 11 : 7;
  HideMouse();
  FillGreyBar(5, Y(347), 55, Y(410));
  DrawPanel(25, Y(347), 30, 29, 1, 7, 8);  // pair closer
  DrawPanel(25, Y(379), 30, 29, 1, 7, 8);  // pair farther apart
  DrawPanel(5, Y(347), 15, 61, 1, 7, 8);   // side bar
  ShadowTextVertical(17, Y(345), 3, label);
  Outlines();
  // Closer: two arrows pointing at each other.
  Path<7>(30, 358, {{{3, 0}, {0, -6}, {6, 10}, {-6, 10}, {0, -6}, {-3, 0}, {0, -8}}});
  FillAt(33, 359, iconColour);
  Outlines();
  Path<7>(50, 358, {{{-3, 0}, {0, -6}, {-6, 10}, {6, 10}, {0, -6}, {3, 0}, {0, -8}}});
  FillAt(48, 359, iconColour);
  // Farther: a double-headed arrow.
  Outlines();
  Path<10>(34, 391,
           {{{13, 0},
             {0, -6},
             {6, 10},
             {-6, 10},
             {0, -6},
             {-13, 0},
             {0, 6},
             {-6, -10},
             {6, -10},
             {0, 6}}});
  FillAt(39, 392, iconColour);
  ShowMouse();
}

void DrawBoxControls(int colour, bool boxShown) {
  UseStructureWindow();
  HideMouse();
  FillGreyBar(5, Y(413), 55, Y(473));
  DrawPanel(5, Y(413), 15, 55, 1, 7, 8);
  DrawPanel(25, Y(413), 30, 55, 1, 7, colour);
  ShadowTextVertical(17, Y(413), 3, boxShown ? "nobox " : "box  ");
  ShowMouse();
}

void DrawBottomBar() {
  UseStructureWindow();
  DrawPanel(70, Y(455), 50, 15, 1, 11, 3);
  DrawPanel(125, Y(455), 50, 15, 1, 11, 3);
  CentredShadowText(67, 177, Y(459), 11, "*.cel  *.xyz");
  static constexpr std::array<std::string_view, 6> kCaptions = {"menu",     "options", "angle",
                                                                "distance", "bonds",   "PS-file"};
  for (int i = 1; i <= 6; ++i) {
    DrawPanel(105 + 76 * i, Y(455), 71, 15, 1, 11, 3);
    CentredShadowText(105 + 76 * i, 175 + 76 * i, Y(459), 11, kCaptions[i - 1]);
  }
}

void DrawClock() {
  UseStructureWindow();
  DateTime now = Now();
  if (now.minute == screenState.clockMinute) return;
  screenState.clockMinute = now.minute;
  DrawField(5, Y(25), 50, 20, 0, 7);
  CentredShadowText(5, 55, Y(32), 7, ClockText(now));
}

void DrawScreen() {
  UseWholeScreen();
  FillGreyBar(0, 25, 639, 479);
  DrawMenuBar();
  DrawCommandColumn();
  const int paper = CurrentSettings().PaperColor;
  DrawPictureFrame(paper);
  DrawCommandIcons();
  const ViewState& view = View();
  DrawStereoControls(view.StereoOn);
  DrawBoxControls(paper, view.ShowCellBox);
  DrawBottomBar();
  // The menu bar has just drawn the clock field empty: the time goes in whatever was shown.
  screenState.clockMinute = -1;
  DrawClock();
}

void ShowFileName(std::string_view name) {
  UseStructureWindow();
  DrawField(60, Y(25), 170, 20, 0, 7);
  ShadowText(70, Y(32), 7, "file: " + std::string(name));
  BackendTitle(std::string(name) + " - Zire");
}

}  // namespace zire

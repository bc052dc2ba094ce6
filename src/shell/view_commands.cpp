// The commands that change the view (see view_commands.h).
#include "shell/view_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "device/clock.h"      // Delay
#include "model/bond_lists.h"  // Bonds().bondsHidden
#include "model/model.h"       // Model(): atom table, XYZ name, cell range
#include "options/settings_file.h"
#include "postscript/options.h"  // ResetPsViewOptions
#include "render/redraw.h"       // Redraw, StartStereo
#include "settings/settings.h"   // RotationAngle, PaperColor, ReadSettings
#include "shell/screen.h"        // DrawStereoControls, DrawBoxControls, DrawPictureFrame
#include "ui/entry.h"            // AskReal, ToSingle, RealText
#include "ui/panels.h"           // DrawPanel, ShadowTextVertical, UseStructureWindow, Y
#include "view/view.h"           // View, RotateView, RoundPixel

namespace zire {

namespace {

constexpr int kRotationPaceMs = 200;
constexpr int kTogglePaceMs = 1000;
// Shifts, zoom steps, stereo steps and the paper colour redraw at once on this machine: a
// short pause after each keeps one step per click, and a held button repeats at the pace of
// the rotation buttons.
constexpr int kStepPaceMs = 200;

// Fitting to the window puts the farthest atom at this share of the half width or height.
constexpr double kFitShare = 0.9;

}  // namespace

void Rebuild() {
  Redraw(kRebuild);
}

void Rotate(int axis, int buttons) {
  Redraw(axis, kNoShift, buttons);
  Delay(kRotationPaceMs);
}

void Shift(int direction) {
  Redraw(kNoRotation, direction);
  Delay(kStepPaceMs);
}

void SetAngle() {
  Settings& s = CurrentSettings();
  s.RotationAngle = ToSingle(AskReal(AnglePrompt(s.RotationAngle), s.RotationAngle));
}

void SetZoomFactor() {
  ViewState& v = View();
  v.ZoomFactor = ToSingle(AskReal(ZoomFactorPrompt(v.ZoomFactor), v.ZoomFactor));
}

namespace {

// One zoom step to `next`; false when it is not taken. A factor that is not positive (a
// prompt answered with 0 or a text) or a step that would leave the numbers behind is not
// taken: the zoom could never come back from 0 or from infinity.
bool ZoomTo(float& zoom, double next) {
  if (!(View().ZoomFactor > 0) || !(next > 0) || next > std::numeric_limits<float>::max()) {
    return false;
  }
  zoom = static_cast<float>(next);
  return true;
}

// One step of "zoom in" or "zoom out" within their bounds, not yet drawn; false when the
// zoom stays.
bool ZoomStep(bool in) {
  ViewState& v = View();
  float& zoom = v.StereoOn ? v.StereoZoom : v.Zoom;
  if (!in) return zoom > 1.4 && ZoomTo(zoom, zoom / v.ZoomFactor);
  const double bound = v.StereoOn ? 500 : 1500;
  return zoom < bound && ZoomTo(zoom, static_cast<double>(zoom) * v.ZoomFactor);
}

// Dragging across the picture's width turns the structure half a turn.
constexpr float kDragDegreesPerPixel = 180.0f / (kPictureRight - kPictureLeft + 1);

}  // namespace

void ZoomOut() {
  if (!ZoomStep(false)) return;
  Redraw(kNoRotation);
  Delay(kStepPaceMs);
}

void ZoomIn() {
  if (!ZoomStep(true)) return;
  Redraw(kNoRotation);
  Delay(kStepPaceMs);
}

void ZoomByWheel(int notches) {
  // The notches past the zoom's bound do nothing: the turning stops there.
  int taken = 0;
  while (taken != notches && ZoomStep(notches > 0)) taken += notches > 0 ? 1 : -1;
  if (taken != 0) Redraw(kNoRotation);
}

DragStart StartOfDrag() {
  return {Model().atomTable, Frame()};
}

void TurnByDrag(const DragStart& start, int dx, int dy) {
  Model().atomTable = start.table;
  Frame() = start.frame;
  // The side of the structure facing the viewer follows the pointer.
  if (dx != 0) {
    RotateView(kRotateVertical, dx > 0 ? kTurnPositive : kTurnNegative,
               static_cast<float>(std::abs(dx)) * kDragDegreesPerPixel);
  }
  if (dy != 0) {
    RotateView(kRotateHorizontal, dy > 0 ? kTurnPositive : kTurnNegative,
               static_cast<float>(std::abs(dy)) * kDragDegreesPerPixel);
  }
  Redraw(kRebuild);  // a fresh depth order, no turn of its own
}

void ShiftByDrag(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  ViewState& v = View();
  auto saturated = [](int value) {
    return static_cast<int16_t>(std::clamp(value, int{INT16_MIN}, int{INT16_MAX}));
  };
  v.ShiftX = saturated(v.ShiftX + dx);
  v.ShiftY = saturated(v.ShiftY + dy);
  Redraw(kNoRotation);
}

void StereoCloser() {
  ViewState& v = View();
  if (!v.StereoOn || v.StereoSeparation <= 20) return;
  RotateView(kRotateVertical, kTurnNegative, v.StereoAngle / 2);
  v.StereoSeparation = static_cast<int16_t>(v.StereoSeparation - 20);
  Rebuild();
  Delay(kStepPaceMs);
}

void StereoFarther() {
  ViewState& v = View();
  if (!v.StereoOn) return;
  RotateView(kRotateVertical, kTurnNegative, v.StereoAngle / 2);
  // No upper limit but the number's own: it stops growing instead of wrapping round.
  if (v.StereoSeparation <= INT16_MAX - 20) {
    v.StereoSeparation = static_cast<int16_t>(v.StereoSeparation + 20);
  }
  Rebuild();
  Delay(kStepPaceMs);
}

void ToggleStereo() {
  ViewState& v = View();
  v.StereoOn = !v.StereoOn;
  DrawStereoControls(v.StereoOn);
  if (v.StereoOn) {
    StartStereo();
  } else {
    Rebuild();
  }
  Delay(kTogglePaceMs);
}

void NextPaperColour() {
  Settings& s = CurrentSettings();
  s.PaperColor = static_cast<uint8_t>(s.PaperColor >= 15 ? 0 : s.PaperColor + 1);
  DrawBoxControls(s.PaperColor, View().ShowCellBox);
  DrawPictureFrame(s.PaperColor);
  Redraw(kNoRotation);
  Delay(kStepPaceMs);
}

void ToggleBox() {
  UseStructureWindow();
  ViewState& v = View();
  v.ShowCellBox = !v.ShowCellBox;
  DrawPanel(5, Y(413), 15, 55, 1, 7, 8);
  ShadowTextVertical(17, Y(413), 3, v.ShowCellBox ? "nobox " : "box  ");
  Rebuild();
  Delay(kTogglePaceMs);
}

void TogglePerspective() {
  View().PerspectiveOn = !View().PerspectiveOn;
  Rebuild();
  Delay(kTogglePaceMs);
}

// The view reset turns stereo off and the cell box on: the side controls follow, so that
// their labels keep naming what a click does.
void ResetViewAndControls() {
  ResetView();
  DrawStereoControls(View().StereoOn);
  DrawBoxControls(CurrentSettings().PaperColor, View().ShowCellBox);
}

void FitToWindow() {
  ViewState& v = View();
  v.ShiftX = 0;
  v.ShiftY = 0;
  const AtomTable& table = Model().atomTable;
  int h = 0;
  int vert = 0;
  for (int i = table.count; i >= 1; --i) {
    const auto& p = table.pos[static_cast<size_t>(i)];
    h = std::max(h, std::abs(RoundPixel(static_cast<double>(p[1]) * v.Zoom)));
    vert = std::max(vert, std::abs(RoundPixel(static_cast<double>(p[2]) * v.Zoom)));
  }
  // With every atom at the centre there is nothing to fit: the zoom stays.
  if (h > 0 || vert > 0) {
    constexpr double kHalfWidth = kPictureCentreX, kHalfHeight = kPictureCentreY;
    if (h / kHalfWidth > vert / kHalfHeight) {
      v.Zoom = static_cast<float>(v.Zoom * (kFitShare * kHalfWidth) / h);
    } else {
      v.Zoom = static_cast<float>(v.Zoom * (kFitShare * kHalfHeight) / vert);
    }
  }
  Rebuild();
}

std::string AnglePrompt(float angle) {
  return "Set Angle in [" + RealText(angle, 3, 1) + "\xF8]: ";
}

std::string ZoomFactorPrompt(float factor) {
  return "zoom factor [" + RealText(factor, 3, 1) + "]: ";
}

void ResetView() {
  ViewState& v = View();
  const ViewState start;
  v.Zoom = start.Zoom;
  v.ZoomFactor = start.ZoomFactor;
  v.ShiftStep = start.ShiftStep;
  v.ShiftX = start.ShiftX;
  v.ShiftY = start.ShiftY;
  v.PerspectiveOn = start.PerspectiveOn;
  v.StereoOn = start.StereoOn;
  v.StereoSeparation = start.StereoSeparation;
  v.ShowCellBox = start.ShowCellBox;
  Bonds().bondsHidden = false;
  ResetPsViewOptions();
  Model().xyzFileName.clear();
  Model().cellRange = CellRange{};
}

void InitView() {
  ReadSettings();
  ResetView();
}

}  // namespace zire

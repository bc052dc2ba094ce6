// The commands that change the view: rotation and shift steps, zoom, stereo, the cell box,
// the paper colour, perspective, fit to window, and the view reset. Each redraws and then
// waits its pace, so that a held button repeats at a steady rate.
#pragma once

#include <string>

#include "model/generate.h"  // AtomTable
#include "view/view.h"       // CellFrame

namespace zire {

void Rebuild();  // a redraw from a fresh depth order
void Rotate(int axis, int buttons);
void Shift(int direction);  // 1 up, 2 down, 3 right, 4 left
void SetAngle();
void SetZoomFactor();
void ZoomOut();
void ZoomIn();
// Wheel notches: each one step of "zoom in" (positive) or "zoom out" within their bounds,
// drawn once at the end, without the pause of a click.
void ZoomByWheel(int notches);
// What a drag turns from: the atom table and the cell frame as they were at its start.
struct DragStart {
  AtomTable table;
  CellFrame frame;
};
DragStart StartOfDrag();
// A drag in the picture, by screen pixels since its start: the structure as it was then,
// turned about the screen's vertical axis for horizontal motion and about its horizontal
// axis for vertical motion, half a turn across the picture's width; drawn at once. Turning
// from the start, not step by step, brings back the very same picture when the pointer
// comes back, whatever way it went.
void TurnByDrag(const DragStart& start, int dx, int dy);
// A drag with the right button: the picture moves with the pointer; drawn at once.
void ShiftByDrag(int dx, int dy);
void StereoCloser();
void StereoFarther();
void ToggleStereo();
void NextPaperColour();
void ToggleBox();
void TogglePerspective();

// Zoom so that the atom farthest from the centre lies at 90 % of the picture's half-width or
// half-height; shifts back to 0; a rebuild. With every atom at the centre the zoom stays.
void FitToWindow();

// The prompts of the angle and zoom-factor commands, e.g. "Set Angle in [15.0 \xF8]: ".
std::string AnglePrompt(float angle);
std::string ZoomFactorPrompt(float factor);

// The view reset: the ViewState values, bonds shown, the page options of the PostScript
// room (style, label size, labels, sphere highlight), no XYZ name, the cell range 0..1.
void ResetView();
// The view reset turns stereo off and the cell box on: the side controls follow, so that
// their labels keep naming what a click does.
void ResetViewAndControls();
void InitView();  // the configuration file, then ResetView; once at start-up

}  // namespace zire

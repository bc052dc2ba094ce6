// View state, rotation steps and projection (see view.h).
#include "view/view.h"

#include <cmath>
#include <cstddef>

#include "device/angles.h"      // Radians
#include "model/model.h"        // Model(): atomTable, xyzFileName, cellRange
#include "settings/settings.h"  // CurrentSettings

namespace zire {

namespace {

// Keeps the view settings and the cell frame as two records shared through View() and Frame(),
// turns the stored coordinates in place, and projects points to the picture. A rotation step
// applies one matrix to atoms, cell corners and axis vectors alike, so they stay aligned.
// Projection copies the settings when it is built, so a later change needs a new one.
ViewState viewState;
CellFrame cellFrame;

// One step about a view axis: the two components that change, from the stored singles.
struct StepMatrix {
  int code = 0;
  float c = 1, s = 0;
};

void Turn(const StepMatrix& r, ViewPoint& p) {
  const double c = r.c, s = r.s;
  // Read out before any write, since both new components need both old ones.
  const double p1 = p[0], p2 = p[1], p3 = p[2];
  switch (r.code) {
    case kRotateDepth:
      p[1] = static_cast<float>(c * p2 - s * p3);
      p[2] = static_cast<float>(s * p2 + c * p3);
      break;
    case kRotateHorizontal:
      p[0] = static_cast<float>(c * p1 - s * p3);
      p[2] = static_cast<float>(s * p1 + c * p3);
      break;
    case kRotateVertical:
      // The sine's sign is the reverse of the other cases: with c = 0, s = 1 the point (1, 0, 0)
      // goes to (0, -1, 0), while kRotateHorizontal gives (0, 0, 1).
      p[0] = static_cast<float>(c * p1 + s * p2);
      p[1] = static_cast<float>(-s * p1 + c * p2);
      break;
    default:
      break;
  }
}

}  // namespace

ViewState& View() {
  return viewState;
}

void ResetViewState() {
  viewState = ViewState{};
}

CellFrame& Frame() {
  return cellFrame;
}

void ResetFrame() {
  cellFrame = CellFrame{};
}

void RotateView(int code, int sense, float angle) {
  double theta = Radians(angle);
  if (sense == kTurnNegative) theta = -theta;
  if (code < kRotateDepth || code > kRotateVertical) return;  // no rotation
  const StepMatrix r{code, static_cast<float>(std::cos(theta)),
                     static_cast<float>(std::sin(theta))};
  AtomTable& table = Model().atomTable;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(table.count); ++i) Turn(r, table.pos[i]);
  // The sort may have reordered the corners, but all eight take the same turn.
  for (std::size_t k = 1; k <= 8; ++k) Turn(r, cellFrame.corners[k].pos);
  for (std::size_t k = 1; k <= 3; ++k) Turn(r, cellFrame.axis[k]);
}

// left_ and top_ read members initialised before them, so the declaration order matters. With a
// PerspectiveFactor of 2 the eye is at 90, and depth -45 scales by 90 / 45 = 2.
Projection::Projection(float zoom, int stereoOffset)
    : perspective_(viewState.PerspectiveOn),
      eye_(45.0 * static_cast<double>(CurrentSettings().PerspectiveFactor)),
      zoom_(zoom),
      shiftX_(viewState.ShiftX),
      shiftY_(viewState.ShiftY),
      offset_(stereoOffset),
      left_(kPictureCentreX + shiftX_ + offset_),
      top_(kPictureCentreY + shiftY_) {}

double PerspectiveScale(float depth, bool* visible) {
  return Projection(1.0f, 0).Scale(depth, visible);
}

ProjectedPoint ProjectPoint(const ViewPoint& p, float zoom, int stereoOffset) {
  return Projection(zoom, stereoOffset).Point(p);
}

PlanePoint ProjectPlanePoint(const ViewPoint& p, float zoom, int stereoOffset) {
  return Projection(zoom, stereoOffset).Plane(p);
}

}  // namespace zire

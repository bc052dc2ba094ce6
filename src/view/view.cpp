// View state, rotation steps and projection (see view.h).
#include "view/view.h"

#include <cmath>
#include <cstddef>

#include "device/angles.h"      // Radians
#include "model/model.h"        // Model(): atomTable, xyzFileName, cellRange
#include "settings/settings.h"  // CurrentSettings

namespace zire {

namespace {

ViewState viewState;
CellFrame cellFrame;

// One step about a view axis: the two components that change, from the stored singles.
struct StepMatrix {
  int code = 0;
  float c = 1, s = 0;
};

void Turn(const StepMatrix& r, ViewPoint& p) {
  const double c = r.c, s = r.s;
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
  for (std::size_t k = 1; k <= 8; ++k) Turn(r, cellFrame.corners[k].pos);
  for (std::size_t k = 1; k <= 3; ++k) Turn(r, cellFrame.axis[k]);
}

double PerspectiveScale(float depth, bool* visible) {
  *visible = true;
  if (!viewState.PerspectiveOn) return 1.0;
  const double m = 45.0 * static_cast<double>(CurrentSettings().PerspectiveFactor);
  const double distance = m + static_cast<double>(depth);
  if (!(distance > 0)) {  // at or behind the eye (or no number at all)
    *visible = false;
    return 0.0;
  }
  return m / distance;
}

namespace {

// A point's picture offsets from the centre, right and up, before rounding.
PlanePoint ScaledPoint(const ViewPoint& p, float zoom) {
  PlanePoint out;
  const double f = PerspectiveScale(p[0], &out.visible);
  out.x = static_cast<double>(p[1]) * f * zoom;
  out.y = static_cast<double>(p[2]) * f * zoom;
  if (!std::isfinite(out.x) || !std::isfinite(out.y)) out.visible = false;
  return out;
}

}  // namespace

ProjectedPoint ProjectPoint(const ViewPoint& p, float zoom, int stereoOffset) {
  const PlanePoint s = ScaledPoint(p, zoom);
  ProjectedPoint out;
  out.visible = s.visible;
  out.X = kPictureCentreX + RoundPixel(s.x) + viewState.ShiftX + stereoOffset;
  out.Y = kPictureCentreY - RoundPixel(s.y) + viewState.ShiftY;
  return out;
}

PlanePoint ProjectPlanePoint(const ViewPoint& p, float zoom, int stereoOffset) {
  PlanePoint out = ScaledPoint(p, zoom);
  out.x = kPictureCentreX + out.x + viewState.ShiftX + stereoOffset;
  out.y = kPictureCentreY - out.y + viewState.ShiftY;
  return out;
}

}  // namespace zire

// The view transform: the atom table in view coordinates, rotation steps of atoms, cell
// corners and axis vectors, and the projection to picture pixels.
//
// View coordinates (p1, p2, p3): p1 is depth and grows away from the viewer, p2 grows to the
// right, p3 upwards. One unit is an Angstrom times 20 / c; the centre of the first unit cell
// is the origin. There is no orientation matrix: every rotation step turns the stored
// coordinates in place, and a fresh build of the atom table returns to the start orientation.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "device/mouse.h"         // MouseButton: the sense of a rotation step
#include "device/picture_area.h"  // kPictureLeft, kPictureTop: projected points are relative to them
#include "model/cell.h"           // CellParams
#include "model/spacegroup.h"     // Fractional

namespace zire {

using ViewPoint = std::array<float, 3>;  // p1 depth, p2 right, p3 up

struct ViewState {
  float Zoom = 10.0f;       // pixels per view unit of the mono picture
  float StereoZoom = 5.0f;  // pixels per view unit while stereo is on
  float ZoomFactor = 1.4f;  // multiplier of one zoom step
  float ShiftStep = 50.0f;  // pixels of one shift step
  int16_t ShiftX = 0;       // horizontal shift of the picture, pixels
  int16_t ShiftY = 0;       // vertical shift, pixels, positive downwards
  bool PerspectiveOn = false;
  bool StereoOn = false;
  float StereoAngle = 3.0f;  // degrees between the halves of the stereo pair
  int16_t StereoSeparation = 130;
  bool ShowCellBox = true;
  bool PostScriptArmed = false;  // the PostScript dialog will write a page of the picture
  int16_t fitExtentX = 0;        // fit extents; every drawing pass sets both to 0
  int16_t fitExtentY = 0;
};

// One corner of the first unit cell; the depth sort reorders the records, the number travels.
struct CellCorner {
  ViewPoint pos{};
  int number = 0;  // 1..8: (-,-,-) (+,-,-) (+,+,-) (-,+,-) (-,-,+) (+,-,+) (+,+,+) (-,+,+)
};

// The cell's frame in view coordinates, built with the atom table and rotated with it.
struct CellFrame {
  std::array<CellCorner, 9> corners{};  // slots 1..8 (slot 0 unused)
  std::array<ViewPoint, 4> axis{};      // 1..3: view vectors of a, b, c, in Angstrom
  float axisScale = 1.0f;               // longest of the three axis lengths / 20
};

ViewState& View();
void ResetViewState();  // the record's start values (a test's fresh state)
CellFrame& Frame();
void ResetFrame();

// Cartesian point in Angstrom, before the view's sign change.
struct Cartesian {
  float x = 0, y = 0, z = 0;
};

// The orthogonalisation of the current cell: A, B, C as rows, first component first.
struct CellBasis {
  std::array<std::array<double, 3>, 3> v{};  // v[0] = A, v[1] = B, v[2] = C
};
CellBasis CellBasisOf(const CellParams& cell);

// Why the cell cannot be turned into Cartesian axes (c <= 0, alpha of 0 or 180 degrees,
// angles that form no cell, numbers that are not finite); empty for a usable cell.
std::string CellShapeFault(const CellParams& cell);

Cartesian FractionalToCartesian(Fractional f);  // x A + y B + z C of the current cell
// x A + y B + z C of `basis` in double precision, in Angstrom.
std::array<double, 3> CartesianPoint(const CellBasis& basis, double x, double y, double z);
ViewPoint ViewVector(const CellBasis& basis, double x, double y, double z);  // first negated
// The generated atom in slot 1..count of the atom table: its label and fractional position
// ("" and 0, 0, 0 outside the table or in a cleared slot).
std::string AtomLabel(int atom);
Fractional AtomFractional(int atom);

// Fills AtomTable from GenAtomList unless it is built. A structure with more atoms than the
// table holds shows its first ones with a message; a cell that cannot be orthogonalised is
// refused with a message (fail) and leaves the table empty.
void BuildAtomTable();

// One rotation step about view axis `code` (a RedrawRotation) by `angle` degrees, negative
// when `sense` is kTurnNegative; kNoRotation and kRebuild change nothing.
void RotateView(int code, int sense, float angle);

// Round to the nearest integer, an exact half to the even neighbour, within +-kPixelLimit
// (NaN gives 0). Adding and taking away 1.5 * 2^52 leaves no fraction bits: the sum is
// rounded in the default mode, to the nearest with halves to even, exactly for |v| < 2^51.
inline constexpr int kPixelLimit = 1 << 20;
// RoundPixel(v) for a v known to lie within the limits.
inline int RoundPixelWithin(double v) {
  constexpr double kShift = 6755399441055744.0;
  const double shifted = v + kShift;
  return static_cast<int>(shifted - kShift);
}
inline int RoundPixel(double v) {
  if (!(v > -kPixelLimit)) return v != v ? 0 : -kPixelLimit;
  if (!(v < kPixelLimit)) return kPixelLimit;
  return RoundPixelWithin(v);
}

struct ProjectedPoint {
  int X = 0, Y = 0;     // picture-area pixels
  bool visible = true;  // false at or behind the perspective eye
};
// The same point unrounded, for pictures finer than the screen: picture-area pixels as real
// numbers, where pixel (X, Y) of ProjectPoint is the one whose centre lies nearest.
struct PlanePoint {
  double x = 0, y = 0;
  bool visible = true;  // false at or behind the perspective eye
};

// The projection of a pass at `zoom`, moved right by `stereoOffset`, with the view's settings
// read once: a pass projects every atom with one.
class Projection {
 public:
  Projection(float zoom, int stereoOffset);

  // The perspective scale m / (m + depth), 1 without perspective; 0 (and visible false) at or
  // behind the eye.
  double Scale(float depth, bool* visible) const {
    *visible = true;
    if (!perspective_) return 1.0;
    const double distance = eye_ + static_cast<double>(depth);
    if (!(distance > 0)) {  // at or behind the eye (or no number at all)
      *visible = false;
      return 0.0;
    }
    return eye_ / distance;
  }
  // A point's offsets from the picture's centre, right and up, before rounding.
  PlanePoint Offsets(const ViewPoint& p) const {
    PlanePoint out;
    const double f = Scale(p[0], &out.visible);
    out.x = static_cast<double>(p[1]) * f * zoom_;
    out.y = static_cast<double>(p[2]) * f * zoom_;
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) out.visible = false;
    return out;
  }
  ProjectedPoint Point(const ViewPoint& p) const {
    const PlanePoint s = Offsets(p);
    return {left_ + RoundPixel(s.x), top_ - RoundPixel(s.y), s.visible};
  }
  PlanePoint Plane(const ViewPoint& p) const {
    PlanePoint out = Offsets(p);
    out.x = kPictureCentreX + out.x + shiftX_ + offset_;
    out.y = kPictureCentreY - out.y + shiftY_;
    return out;
  }

 private:
  bool perspective_;
  double eye_;  // the eye's distance m from the centre, with perspective
  double zoom_;
  int shiftX_, shiftY_, offset_;
  int left_, top_;  // where the centre lies, shifts and stereo offset included
};

ProjectedPoint ProjectPoint(const ViewPoint& p, float zoom, int stereoOffset);
PlanePoint ProjectPlanePoint(const ViewPoint& p, float zoom, int stereoOffset);
// The perspective scale of the view at `depth` (Projection::Scale).
double PerspectiveScale(float depth, bool* visible);

// What a redraw does before it draws. A rotation code turns the view one step about an axis,
// or as kRebuild turns nothing but sorts the depth order anew, as a new or changed structure
// needs; a shift code moves the picture one shift step.
enum RedrawRotation : int {
  kNoRotation = 0,
  kRotateDepth = 1,       // about p1
  kRotateHorizontal = 2,  // about p2
  kRotateVertical = 3,    // about p3
  kRebuild = 9,
};
enum RedrawShift : int {
  kNoShift = 0,
  kShiftPictureUp = 1,
  kShiftPictureDown = 2,
  kShiftPictureRight = 3,
  kShiftPictureLeft = 4,
};
// The sense of a rotation step is the button state of the click that asks for it: the left
// button turns by the negative angle, any other state by the positive one.
enum RotationSense : int { kTurnNegative = kLeftButton, kTurnPositive = kRightButton };

}  // namespace zire

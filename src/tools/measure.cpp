// Distance and angle measurement (see measure.h).
#include "tools/measure.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "device/angles.h"   // Degrees
#include "tools/pick.h"      // PickDistinctAtoms, ToolFeedback
#include "ui/panels.h"       // ShowStatusText, ShowStatusNote, UseStructureWindow, Pause
#include "ui/text_format.h"  // RealText, TrimText
#include "view/view.h"       // AtomLabel, AtomFractional, FractionalToCartesian

namespace zire {

namespace {

using Vector = std::array<double, 3>;

Vector Difference(const Cartesian& p, const Cartesian& q) {
  return {static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y,
          static_cast<double>(p.z) - q.z};
}

// The vector divided by its length; a zero vector stays zero.
Vector Normalised(Vector v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0) {
    for (double& c : v) c /= length;
  }
  return v;
}

Cartesian PointOf(int atom) {
  return FractionalToCartesian(AtomFractional(atom));
}

void ShowResult(const std::string& text) {
  UseStructureWindow();
  ShowStatusText(text);
  Pause();
}

}  // namespace

float CartesianDistance(const Cartesian& p, const Cartesian& q) {
  const Vector d = Difference(p, q);
  return static_cast<float>(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
}

// The cosine is kept in double precision: in single precision two collinear bonds give a
// cosine one unit of the last place below 1, which reads as 0.020 degrees.
float AngleDegrees(const Cartesian& p, const Cartesian& q, const Cartesian& r) {
  const Vector u = Normalised(Difference(p, q));
  const Vector v = Normalised(Difference(r, q));
  const double k = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  double theta = 0;
  if (k >= 1) {
    theta = 0;
  } else if (k <= -1) {
    theta = std::numbers::pi;
  } else {
    theta = std::numbers::pi / 2 - std::atan(k / std::sqrt(1 - k * k));
  }
  return static_cast<float>(Degrees(std::fabs(theta)));
}

std::string DistanceText(int a, int b) {
  const float d = CartesianDistance(PointOf(a), PointOf(b));
  return TrimText(AtomLabel(a)) + "-" + TrimText(AtomLabel(b)) + " : " + RealText(d, 6, 3) +
         " Angstroem";
}

std::string AngleText(int a, int b, int c) {
  const float degrees = AngleDegrees(PointOf(a), PointOf(b), PointOf(c));
  return TrimText(AtomLabel(a)) + "-" + TrimText(AtomLabel(b)) + "-" + TrimText(AtomLabel(c)) +
         " : " + RealText(degrees, 6, 3) + " deg";
}

// The rings stay while the result is read; they go with the tool.
void MeasureDistance() {
  std::array<int, 3> atoms{};
  ToolFeedback feedback("distance");
  if (!PickDistinctAtoms("Click two atoms !", 2, atoms, &feedback)) return;
  const std::string result = DistanceText(atoms[0], atoms[1]);
  ShowResult(result);
  feedback.End();
  ShowStatusNote(result);
}

void MeasureAngle() {
  std::array<int, 3> atoms{};
  ToolFeedback feedback("angle");
  if (!PickDistinctAtoms("Click three atoms forming the angle !", 3, atoms, &feedback)) return;
  const std::string result = AngleText(atoms[0], atoms[1], atoms[2]);
  ShowResult(result);
  feedback.End();
  ShowStatusNote(result);
}

}  // namespace zire

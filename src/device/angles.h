// Angles in degrees and radians. The structure's geometry (the cell, the view's rotation
// steps, measured angles, the highlight speckle) converts with a degree of 0.01745329252
// radians, the value every picture and file of the program was made with; the arcs of the
// graphics measure with the exact pi.
#pragma once

#include <numbers>

namespace zire {

inline constexpr double kRadiansPerDegree = 0.01745329252;

constexpr double Radians(double degrees) {
  return degrees * kRadiansPerDegree;
}

constexpr double Degrees(double radians) {
  return radians / kRadiansPerDegree;
}

// Radians to degrees with the exact pi, for the arcs of the graphics.
constexpr double ArcDegrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace zire

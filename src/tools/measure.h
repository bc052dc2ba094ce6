// Distance and angle measurement: clicked atoms turned into Cartesian points with the cell
// metric; the result, one line of text, in the message field of the status strip.
#pragma once

#include <string>

#include "view/view.h"  // Cartesian

namespace zire {

// The length of p - q in Angstrom.
float CartesianDistance(const Cartesian& p, const Cartesian& q);
// The angle p-q-r at the vertex q in degrees, 0..180; 90 when q coincides with p or r.
float AngleDegrees(const Cartesian& p, const Cartesian& q, const Cartesian& r);

// The status texts for atoms of the table: "Si1-O2 : 1.609  Angstroem", "O2-Si1-O3 : 109.471  deg".
std::string DistanceText(int a, int b);
std::string AngleText(int a, int b, int c);

void MeasureDistance();  // "distance": two clicked atoms
void MeasureAngle();     // "angle": three clicked atoms, the second the vertex

}  // namespace zire

// The strokes of the structure drawing. The drawing passes record them in painter's order,
// from the farthest to the nearest, and the picture is then painted from the nearest stroke
// to the farthest on covered drawing (device/cover.h), which gives the pixels of painting
// them one over the other and leaves out what nearer strokes hide. A stroke is
//   an atom: a disc in its colour with a colour-0 outline (FillEllipse) and, with its
//     highlight, a random speckle of white pixels over it;
//   a cell edge or a bond: a line on a three-pixel underlay in the paper colour, both in its
//     style; a searched bond ends with one pixel of colour 14 at its start.
// Picture-area coordinates; the caller selects the viewport.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/clock.h"   // RandomMark
#include "render/render.h"  // PixelPoint, BondRimShift, BondStart
#include "view/view.h"      // ViewPoint, RoundPixel

namespace zire {

// One stroke in 16 bytes: where it lies comes from its pass's projection.
struct Stroke {
  enum class Kind : uint8_t { kAtom, kEdge, kBond };
  Kind kind = Kind::kAtom;
  uint8_t color = 0;
  uint8_t style = 0;  // edge and bond: the line style
  uint8_t flags = 0;  // the bits below, set in one store as a stroke is recorded
  static constexpr uint8_t kSecondPass = 1;  // the second picture of a stereo pair
  static constexpr uint8_t kMarked = 2;      // atom: with its highlight; bond: searched, start dot
  static constexpr uint8_t kAtSecond = 4;    // bond: drawn at its second atom, towards the first
  int32_t r = 0;  // atom: the radius; bond: the radius of the atom it is drawn at
  // atom: its number in the table and the index of its highlight's mark in `speckles`;
  // edge: the frame slots of its corners; bond: its two atoms.
  int32_t first = 0, second = 0;

  int pass() const { return flags & kSecondPass; }  // the drawing pass, 0 or 1
  bool marked() const { return (flags & kMarked) != 0; }
  bool atSecond() const { return (flags & kAtSecond) != 0; }
};

// What one drawing pass projected.
struct PassProjection {
  std::vector<ProjectedAtom> atoms;         // atom k at k - 1
  std::array<ProjectedPoint, 9> corners{};  // the cell frame's slots 1..8
  bool allVisible = true;                   // every atom: none at or behind the eye
  // A bond's rim shift is worked out only when the bond may show, from the atom table's
  // positions in its pass: a copy of them when the view turns before the picture is painted
  // (after the first pass of a stereo pair), else the table's own.
  bool turnedAway = false;
  std::vector<ViewPoint> positions;
};

struct PictureStrokes {
  std::vector<Stroke> strokes;  // farthest first
  std::array<PassProjection, 2> passes;
  int passCount = 0;
  std::vector<RandomMark> speckles;  // where each highlight draws its numbers from
  int paper = 0;
  RandomMark randomAfter{};  // the generator after every highlight of the picture
};

// The strokes of the last structure picture.
const PictureStrokes& LastPicture();

// The axis cross of the cell at the top left of the picture, drawn over it.
void DrawAxisCross();

// The centre of atom `atom` in pass `pass`.
inline PixelPoint AtomCentre(const PictureStrokes& picture, int pass, int atom) {
  const ProjectedAtom& p =
      picture.passes[static_cast<std::size_t>(pass)].atoms[static_cast<std::size_t>(atom - 1)];
  return {p.X, p.Y};
}

// The ends of an edge or a bond; a bond starts at the rim shift from its atom's centre.
struct LineEnds {
  PixelPoint from, to;
};
LineEnds EndsOf(const PictureStrokes& picture, const Stroke& s);

// The highlight of a disc of radius r > 4 at `at`: 4 r white pixels less than h from
// (at.x + h, at.y - h) on both axes, h = r / 3 rounded, from SpeckleDraws(r) numbers drawn
// from `random`. put(x, y) for each, in drawing order.
inline constexpr int kSpeckleColor = 15;
inline constexpr int SpeckleDraws(int r) {
  return 9 * r;
}

struct DegreeTable {  // cosine and sine of the whole degrees 0..359
  std::array<double, 360> cos{}, sin{};
};
const DegreeTable& SpeckleDegrees();

template <class Put>
void Speckle(PixelPoint at, int r, RandomMark& random, Put&& put) {
  const int h = RoundPixel(r / 3.0);
  const int cx = at.x + h;
  const int cy = at.y - h;
  const DegreeTable& deg = SpeckleDegrees();
  const RandomRange units(h), degrees(360);
  for (int n = 0; n < r; ++n) {  // nine numbers a round, drawn side by side
    const std::array<uint32_t, 9> drawn = RandomSteps<9>(random);
    const auto w = static_cast<std::size_t>(degrees.Of(drawn[0]));
    const double c = deg.cos[w], s = deg.sin[w];
    // Less than h pixels: well within RoundPixel's limits.
    auto step = [&](std::size_t k, double unit) {
      return RoundPixelWithin(units.Of(drawn[k]) * unit);
    };
    put(cx + step(1, c), cy + step(2, s));
    put(cx - step(3, c), cy + step(4, s));
    put(cx - step(5, c), cy - step(6, s));
    put(cx + step(7, c), cy - step(8, s));
  }
}

// Speckle's pixels for a highlight's disc (r > 4) with h = RoundPixel(r / 3) <= 4, r <= 13,
// where they fit an 8 x 8 pattern: bit 8 j + i for pixel (at.x + 1 + i, at.y - 2 h + 1 + j). The
// same numbers drawn from `random`, the rounded steps taken from tables made by Speckle's own
// arithmetic.
inline constexpr int kPatternSpeckle = 4;  // the largest h
uint64_t SpecklePattern(int r, RandomMark& random);

// Paints the picture from its nearest stroke to its farthest over the paper, which fills
// what no stroke covers, and moves the generator past every highlight.
void PaintNearestFirst(const PictureStrokes& picture);

}  // namespace zire

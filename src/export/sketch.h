// A picture to publish as plain data: the paper, the size of the picture area, and the strokes
// in the order they are painted. The export painter (scene.cpp) writes it; the cairo module
// (export/cairo/, loaded only when a picture is exported) paints it. Nothing here needs
// cairo, so the program links none.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zire {

enum class PictureFormat { kPng, kSvg, kPdf };

struct SketchRgb {
  double r = 0, g = 0, b = 0;  // each from 0 to 1
};

// In screen pixels of the picture area, (0, 0) the centre of its top left pixel.
struct SketchPoint {
  double x = 0, y = 0;
};

// A straight stroke from a to b; solid when `dashes` is empty.
struct SketchLine {
  SketchPoint a, b;
  SketchRgb colour;
  double width = 1;
  std::vector<double> dashes;  // on, off, on, off ... lengths
  double dashOffset = 0;       // how far into the pattern a starts
  bool roundCap = true;        // else butt
};

// A shaded sphere with a thin dark outline.
struct SketchSphere {
  SketchPoint centre;
  double radius = 0;
  SketchRgb colour;  // its body; the painter lightens and darkens it
};

// A line of printable ASCII in the sans-serif face.
struct SketchText {
  SketchPoint at;  // the baseline's start, or the top left with `fromTop`
  double size = 8;
  SketchRgb colour;
  std::string text;
  bool fromTop = false;  // `at` is the top left (the font's ascent above the baseline)
};

using SketchStroke = std::variant<SketchLine, SketchSphere, SketchText>;

struct Sketch {
  SketchRgb paper;                       // fills the whole surface
  double areaWidth = 0, areaHeight = 0;  // scaled to fill the surface, proportions kept, centred
  std::vector<SketchStroke> strokes;     // painted first to last
};

// The entry of the painter module (libzire_export.so, symbol kPaintSketchEntry): paints the
// sketch on a surface of width x height (pixels of a PNG, px of an SVG, points of a PDF) and
// puts the file's bytes in `bytes`; false, with `error` saying why, when it cannot.
using PaintSketchEntry = bool (*)(const Sketch& sketch, PictureFormat format, int width, int height,
                                  std::string* bytes, std::string* error);
inline constexpr const char* kPaintSketchEntry = "ZirePaintSketch";

}  // namespace zire

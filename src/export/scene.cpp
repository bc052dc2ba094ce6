// The export painter (see scene.h). It walks the painter's order of the screen picture like the
// PostScript page; only the projection (unrounded picture-area pixels, scaled when painted) and
// the strokes differ.
#include "export/scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "device/palette.h"          // RgbOf: the palette's colours
#include "device/picture_area.h"     // the picture area's bounds
#include "model/bond_lists.h"        // BondRecord
#include "model/model.h"             // Model(): the atom table
#include "render/painter_order.h"    // PaintStepsInDepthOrder, PaintPasses
#include "render/render.h"           // PlaneRadius, PlaneBondStart, BondRimShift
#include "settings/element_table.h"  // ColorOf
#include "settings/settings.h"       // CurrentSettings: cell, bond and paper colours
#include "view/view.h"               // View, Frame, ProjectPlanePoint, AtomLabel

namespace zire {

namespace {

constexpr double kAreaWidth = kPictureRight - kPictureLeft + 1;
constexpr double kAreaHeight = kPictureBottom - kPictureTop + 1;
// Strokes are reckoned in screen pixels of the picture area; the painter scales them.
constexpr double kLineWidth = 1.2;   // a line of width code 1
constexpr double kAxisTextSize = 8;  // the height of the screen's font
constexpr double kMargin = 20;       // lines are cut this far outside the area

using Rgb = SketchRgb;

Rgb ColourOf(int index) {
  const auto c = RgbOf(index);
  return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
}

// Black on a light paper, white on a dark one.
Rgb TextColourOn(Rgb paper) {
  const double luma = 0.3 * paper.r + 0.59 * paper.g + 0.11 * paper.b;
  return luma < 0.5 ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
}

// The part of the segment a-b inside the area widened by kMargin (Liang-Barsky); false when
// none is. `skipped` gets the length cut from a's end, which keeps a dash pattern in step.
bool CutToArea(PlanePoint& a, PlanePoint& b, double& skipped) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  auto edge = [&](double p, double q) {  // keeps p t <= q
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, a.x + kMargin) || !edge(dx, kAreaWidth + kMargin - a.x) ||
      !edge(-dy, a.y + kMargin) || !edge(dy, kAreaHeight + kMargin - a.y)) {
    return false;
  }
  skipped = t0 * std::hypot(dx, dy);
  b = {a.x + t1 * dx, a.y + t1 * dy, b.visible};
  a = {a.x + t0 * dx, a.y + t0 * dy, a.visible};
  return true;
}

// A line in a palette colour, width code and line style (0 solid, 1 dotted, 2 centre line,
// 3 dashed); the dashes grow with the width.
void AddLine(Sketch& sketch, PlanePoint a, PlanePoint b, int colour, int widthCode, int style) {
  double skipped = 0;
  if (!CutToArea(a, b, skipped)) return;
  const double unit = std::clamp(widthCode, 1, 4);
  std::vector<double> dashes;
  switch (style) {
    case 1:
      dashes = {2, 2};
      break;
    case 2:
      dashes = {6, 1, 2, 1};
      break;
    case 3:
      dashes = {6, 2};
      break;
    default:
      break;
  }
  for (double& d : dashes) d *= unit;
  const bool solid = dashes.empty();
  sketch.strokes.emplace_back(SketchLine{.a = {a.x, a.y},
                                         .b = {b.x, b.y},
                                         .colour = ColourOf(colour),
                                         .width = kLineWidth * unit,
                                         .dashes = std::move(dashes),
                                         .dashOffset = skipped,
                                         .roundCap = solid});
}

// Text as the painter takes it: valid UTF-8. A label is bytes from a file; printable ASCII
// stays, any other byte shows as "?".
std::string PrintableText(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    if (ch < 0x20 || ch > 0x7e) ch = '?';
  }
  return out;
}

bool InArea(PlanePoint at, double r) {
  return at.x + r >= 0 && at.x - r <= kAreaWidth && at.y + r >= 0 && at.y - r <= kAreaHeight;
}

// What one pass works with.
struct ScenePass {
  float zoom = 0;
  int offset = 0;
  std::vector<PlanePoint> atom;  // atom k at k
  std::vector<double> radius;    // of atom k at k, once its step has come
  std::array<PlanePoint, 9> corner{};
};

void ProjectAll(ScenePass& pass) {
  const AtomTable& t = Model().atomTable;
  pass.atom.assign(static_cast<std::size_t>(t.count) + 1, PlanePoint{});
  pass.radius.assign(pass.atom.size(), 0.0);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(t.count); ++i) {
    pass.atom[i] = ProjectPlanePoint(t.pos[i], pass.zoom, pass.offset);
  }
  const CellFrame& frame = Frame();
  for (std::size_t k = 1; k <= 8; ++k) {
    pass.corner[k] = ProjectPlanePoint(frame.corners[k].pos, pass.zoom, pass.offset);
  }
}

// The steps of a pass (PaintStepsInDepthOrder): each stroke goes to the sketch.
class SceneSteps {
 public:
  SceneSteps(Sketch& sketch, ScenePass& pass, const PictureLabels& labels)
      : sketch_(sketch),
        pass_(pass),
        labels_(labels),
        table_(Model().atomTable),
        labelColour_(TextColourOn(ColourOf(CurrentSettings().PaperColor))) {}

  void edge(std::size_t slotA, std::size_t slotB) {
    const PlanePoint& a = pass_.corner[slotA];
    const PlanePoint& b = pass_.corner[slotB];
    if (a.visible && b.visible) AddLine(sketch_, a, b, CurrentSettings().CellColor, 1, 0);
  }

  int atom(std::size_t i) {
    const double r = PlaneRadius(table_.element[i], table_.pos[i][0], pass_.zoom);
    pass_.radius[i] = r;
    const PlanePoint& at = pass_.atom[i];
    if (table_.shown[i] == 1 && at.visible && r > 0 && InArea(at, r)) {
      sketch_.strokes.emplace_back(SketchSphere{
          .centre = {at.x, at.y}, .radius = r, .colour = ColourOf(ColorOf(table_.element[i]))});
      if (labels_.on) {
        sketch_.strokes.emplace_back(
            SketchText{.at = {at.x, at.y},
                       .size = labels_.size,
                       .colour = labelColour_,
                       .text = PrintableText(AtomLabel(static_cast<int>(i)))});
      }
    }
    return static_cast<int>(std::lround(r));
  }

  void bond(BondRecord& b, bool searched, int atom, int /*rounded radius*/) {
    const PlanePoint& q1 = pass_.atom[static_cast<std::size_t>(b.atom1)];
    const PlanePoint& q2 = pass_.atom[static_cast<std::size_t>(b.atom2)];
    if (!q1.visible || !q2.visible) return;
    const auto at = static_cast<std::size_t>(atom);
    const double shift = BondRimShift(table_.pos[static_cast<std::size_t>(b.atom1)],
                                      table_.pos[static_cast<std::size_t>(b.atom2)], 1) *
                         pass_.radius[at];
    const PlanePoint start = PlaneBondStart(pass_.atom[at], q1, q2, shift);
    const PlanePoint& end = atom == b.atom2 ? q1 : q2;
    const int colour = searched ? CurrentSettings().BondColor : b.color;
    AddLine(sketch_, start, end, colour, b.width, b.lineStyle);
  }

 private:
  Sketch& sketch_;
  ScenePass& pass_;
  const PictureLabels& labels_;
  const AtomTable& table_;
  Rgb labelColour_;
};

// The axis cross of the cell at the top left, its letters with their top left at the ends.
void AddAxisCross(Sketch& sketch) {
  const CellFrame& frame = Frame();
  const int colour = CurrentSettings().CellColor;
  constexpr std::array<const char*, 4> kNames = {"", "a", "b", "c"};
  for (std::size_t k = 1; k <= 3; ++k) {
    const ViewPoint& a = frame.axis[k];
    const PlanePoint end{30 + a[1] / static_cast<double>(frame.axisScale),
                         30 - a[2] / static_cast<double>(frame.axisScale)};
    if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
    AddLine(sketch, {30, 30}, end, colour, 1, 0);
    sketch.strokes.emplace_back(SketchText{.at = {end.x, end.y},
                                           .size = kAxisTextSize,
                                           .colour = ColourOf(colour),
                                           .text = kNames[k],
                                           .fromTop = true});
  }
}

}  // namespace

Sketch SketchScene(const PictureLabels& labels) {
  Sketch sketch;
  sketch.paper = ColourOf(CurrentSettings().PaperColor);
  sketch.areaWidth = kAreaWidth;
  sketch.areaHeight = kAreaHeight;
  ScenePass pass;
  PaintPasses([&](float zoom, int offset) {
    pass.zoom = zoom;
    pass.offset = offset;
    ProjectAll(pass);
    SceneSteps steps(sketch, pass, labels);
    PaintStepsInDepthOrder(steps);
  });
  AddAxisCross(sketch);
  return sketch;
}

}  // namespace zire

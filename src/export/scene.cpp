// The export painter (see scene.h). It walks the painter's order of the screen picture like the
// PostScript page; only the projection (unrounded picture-area pixels, scaled by cairo) and the
// strokes differ.
#include "export/scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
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
// Strokes are reckoned in screen pixels of the picture area; cairo scales them.
constexpr double kHighlight = 0.3;     // the sphere's highlight, right and up, in radii
constexpr double kOutlineWidth = 0.6;  // the thin dark outline of a sphere
constexpr double kLineWidth = 1.2;     // a line of width code 1
constexpr double kAxisTextSize = 8;    // the height of the screen's font
constexpr double kMargin = 20;         // lines are cut this far outside the area

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb ColourOf(int index) {
  const auto c = RgbOf(index);
  return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void SetColour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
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
void DrawLine(cairo_t* cr, PlanePoint a, PlanePoint b, int colour, int widthCode, int style) {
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
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), skipped);
  cairo_set_line_cap(cr, dashes.empty() ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, kLineWidth * unit);
  SetColour(cr, ColourOf(colour));
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

// A shaded sphere: a radial gradient from a light highlight through the element colour to a
// darker rim, in one shape with a thin dark outline.
void DrawSphere(cairo_t* cr, PlanePoint at, double r, int colour) {
  const Rgb c = ColourOf(colour);
  cairo_pattern_t* shade =
      cairo_pattern_create_radial(at.x + kHighlight * r, at.y - kHighlight * r, 0, at.x, at.y, r);
  const Rgb light = Mix(c, {1, 1, 1}, 0.75), dark = Mix(c, {0, 0, 0}, 0.45);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.3, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.8, c.r, c.g, c.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_new_path(cr);
  cairo_arc(cr, at.x, at.y, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, std::min(kOutlineWidth, 0.25 * r));
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_stroke(cr);
}

// Text as cairo takes it: valid UTF-8. A label is bytes from a file; printable ASCII stays,
// any other byte shows as "?".
std::string PrintableText(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    if (ch < 0x20 || ch > 0x7e) ch = '?';
  }
  return out;
}

void DrawLabel(cairo_t* cr, PlanePoint at, const std::string& text, double size, Rgb colour) {
  cairo_set_font_size(cr, size);
  SetColour(cr, colour);
  cairo_move_to(cr, at.x, at.y);
  cairo_show_text(cr, PrintableText(text).c_str());
  cairo_new_path(cr);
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

// The steps of a pass (PaintStepsInDepthOrder): each stroke goes to cairo.
class SceneSteps {
 public:
  SceneSteps(cairo_t* cr, ScenePass& pass, const PictureLabels& labels)
      : cr_(cr),
        pass_(pass),
        labels_(labels),
        table_(Model().atomTable),
        labelColour_(TextColourOn(ColourOf(CurrentSettings().PaperColor))) {}

  void edge(std::size_t slotA, std::size_t slotB) {
    const PlanePoint& a = pass_.corner[slotA];
    const PlanePoint& b = pass_.corner[slotB];
    if (a.visible && b.visible) DrawLine(cr_, a, b, CurrentSettings().CellColor, 1, 0);
  }

  int atom(std::size_t i) {
    const double r = PlaneRadius(table_.element[i], table_.pos[i][0], pass_.zoom);
    pass_.radius[i] = r;
    const PlanePoint& at = pass_.atom[i];
    if (table_.shown[i] == 1 && at.visible && r > 0 && InArea(at, r)) {
      DrawSphere(cr_, at, r, ColorOf(table_.element[i]));
      if (labels_.on) {
        DrawLabel(cr_, at, AtomLabel(static_cast<int>(i)), labels_.size, labelColour_);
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
    DrawLine(cr_, start, end, colour, b.width, b.lineStyle);
  }

 private:
  cairo_t* cr_;
  ScenePass& pass_;
  const PictureLabels& labels_;
  const AtomTable& table_;
  Rgb labelColour_;
};

// The axis cross of the cell at the top left, its letters with their top left at the ends.
void DrawAxisCross(cairo_t* cr) {
  const CellFrame& frame = Frame();
  const int colour = CurrentSettings().CellColor;
  constexpr std::array<const char*, 4> kNames = {"", "a", "b", "c"};
  cairo_set_font_size(cr, kAxisTextSize);
  cairo_font_extents_t font{};
  cairo_font_extents(cr, &font);
  for (std::size_t k = 1; k <= 3; ++k) {
    const ViewPoint& a = frame.axis[k];
    const PlanePoint end{30 + a[1] / static_cast<double>(frame.axisScale),
                         30 - a[2] / static_cast<double>(frame.axisScale)};
    if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
    DrawLine(cr, {30, 30}, end, colour, 1, 0);
    SetColour(cr, ColourOf(colour));
    cairo_move_to(cr, end.x, end.y + font.ascent);
    cairo_show_text(cr, kNames[k]);
    cairo_new_path(cr);
  }
}

}  // namespace

void DrawScene(cairo_t* cr, PictureSize size, const PictureLabels& labels) {
  SetColour(cr, ColourOf(CurrentSettings().PaperColor));
  cairo_paint(cr);
  const double scale = std::min(size.width / kAreaWidth, size.height / kAreaHeight);
  cairo_translate(cr, (size.width - scale * kAreaWidth) / 2,
                  (size.height - scale * kAreaHeight) / 2);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, kAreaWidth, kAreaHeight);
  cairo_clip(cr);
  cairo_translate(cr, 0.5, 0.5);  // the centre of pixel (x, y) at (x, y)
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  ScenePass pass;
  PaintPasses([&](float zoom, int offset) {
    pass.zoom = zoom;
    pass.offset = offset;
    ProjectAll(pass);
    SceneSteps steps(cr, pass, labels);
    PaintStepsInDepthOrder(steps);
  });
  DrawAxisCross(cr);
}

}  // namespace zire

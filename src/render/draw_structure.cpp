// The structure drawing (see render.h): the strokes of painter's order from the farthest atom
// to the nearest, each atom preceded by the cell edges behind it and followed by its bonds,
// recorded pass by pass and then painted from the nearest (painter.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "device/clock.h"          // RandomNow, RandomJump
#include "device/graphics.h"       // SetColor, SetLineStyle, Line, OutTextXY
#include "device/mouse.h"          // HideMouse, ShowMouse
#include "model/bond_lists.h"      // Bonds()
#include "model/model.h"           // Model().atomTable
#include "render/painter.h"        // Stroke, PictureStrokes, PaintNearestFirst
#include "render/painter_order.h"  // PaintInDepthOrder, PaintPasses
#include "render/render.h"
#include "settings/element_table.h"  // ColorOf
#include "settings/settings.h"       // CurrentSettings
#include "ui/panels.h"               // DrawField, ShadowText, viewports
#include "ui/text_format.h"          // IntText
#include "view/depth.h"              // SortAtomsByDepth, SortCornersByDepth
#include "view/view.h"               // View, Frame, ProjectPoint, RotateView

namespace zire {

namespace {

struct RenderState {
  std::vector<ProjectedAtom> projected;  // atom k at k - 1
  PictureStrokes picture;
};

RenderState renderState;

// What one pass works with.
struct Pass {
  float zoom = 0;
  int offset = 0;
  uint8_t number = 0;                      // 0, or 1 for the second picture of a stereo pair
  std::array<ProjectedPoint, 9> corner{};  // by slot 1..8
};

// Where the highlights of the picture draw their numbers: each from the generator where the
// one before it ends, starting where the generator stands.
struct SpeckleMarks {
  RandomMark next = RandomNow();
  int radius = -1;  // of the last highlight, whose jump is kept
  RandomJump jump{0};

  RandomMark Take(int r) {
    if (r != radius) {
      radius = r;
      jump = RandomJump(static_cast<uint64_t>(SpeckleDraws(r)));
    }
    const RandomMark first = next;
    next = jump.From(next);
    return first;
  }
};

int16_t Saturated(int v) {
  return static_cast<int16_t>(
      std::clamp<int>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void ApplyShift(int shiftCode) {
  ViewState& v = View();
  const int step = RoundPixel(v.ShiftStep);
  switch (shiftCode) {
    case kShiftPictureUp:
      v.ShiftY = Saturated(v.ShiftY - step);
      break;
    case kShiftPictureDown:
      v.ShiftY = Saturated(v.ShiftY + step);
      break;
    case kShiftPictureRight:
      v.ShiftX = Saturated(v.ShiftX + step);
      break;
    case kShiftPictureLeft:
      v.ShiftX = Saturated(v.ShiftX - step);
      break;
    default:
      break;
  }
}

void DrawAtomCounter(int count) {
  UseStructureWindow();
  DrawField(235, 0, 120, 20, 0, 7);
  ShadowText(245, 7, 7, "atoms: " + IntText(count));
}

void ProjectAll(Pass& pass) {
  const AtomTable& t = Model().atomTable;
  std::vector<ProjectedAtom>& list = renderState.projected;
  list.resize(static_cast<std::size_t>(t.count));
  for (std::size_t i = 1; i <= list.size(); ++i) {
    const ProjectedPoint p = ProjectPoint(t.pos[i], pass.zoom, pass.offset);
    list[i - 1] = ProjectedAtom{p.X, p.Y, static_cast<int32_t>(i), p.visible};
  }
  const CellFrame& frame = Frame();
  for (std::size_t k = 1; k <= 8; ++k) {
    pass.corner[k] = ProjectPoint(frame.corners[k].pos, pass.zoom, pass.offset);
  }
  renderState.picture.positions[pass.number] = t.pos;
}

void DrawEdge(const Pass& pass, std::size_t slotA, std::size_t slotB) {
  const ProjectedPoint& a = pass.corner[slotA];
  const ProjectedPoint& b = pass.corner[slotB];
  if (!a.visible || !b.visible) return;  // a corner at or behind the eye
  Stroke edge;
  edge.kind = Stroke::Kind::kEdge;
  edge.color = static_cast<uint8_t>(CurrentSettings().CellColor);
  edge.style = SolidLn;
  edge.p1 = {a.X, a.Y};
  edge.p2 = {b.X, b.Y};
  renderState.picture.strokes.push_back(edge);
}

PixelPoint PixelOf(int atom) {
  const ProjectedAtom& p = renderState.projected[static_cast<std::size_t>(atom - 1)];
  return {p.X, p.Y};
}

int DrawAtom(const Pass& pass, SpeckleMarks& marks, std::size_t i) {
  const AtomTable& t = Model().atomTable;
  const int r = AtomRadius(t.element[i], t.pos[i][0], pass.zoom);
  if (t.shown[i] == 1 && renderState.projected[i - 1].visible) {
    Stroke atom;
    atom.color = static_cast<uint8_t>(ColorOf(t.element[i]));
    atom.marked = !View().StereoOn && r > 4;
    atom.r = r;
    atom.at = PixelOf(static_cast<int>(i));
    if (atom.marked) atom.speckle = marks.Take(r);
    renderState.picture.strokes.push_back(atom);
  }
  return r;
}

void DrawBond(const Pass& pass, BondRecord& b, bool searched, int atom, int r) {
  if (!renderState.projected[static_cast<std::size_t>(b.atom1 - 1)].visible ||
      !renderState.projected[static_cast<std::size_t>(b.atom2 - 1)].visible) {
    return;
  }
  Stroke bond;
  bond.kind = Stroke::Kind::kBond;
  bond.color = static_cast<uint8_t>(searched ? CurrentSettings().BondColor : b.color);
  bond.style = b.lineStyle;
  bond.marked = searched;
  bond.pass = pass.number;
  bond.atSecond = atom == b.atom2;
  bond.r = r;
  bond.at = PixelOf(atom);
  bond.p1 = PixelOf(b.atom1);
  bond.p2 = PixelOf(b.atom2);
  bond.atom1 = b.atom1;
  bond.atom2 = b.atom2;
  renderState.picture.strokes.push_back(bond);
}

void RecordPass(Pass& pass, SpeckleMarks& marks) {
  ViewState& v = View();
  v.fitExtentX = 0;
  v.fitExtentY = 0;
  ProjectAll(pass);
  PaintInDepthOrder({
      .edge = [&](std::size_t a, std::size_t b) { DrawEdge(pass, a, b); },
      .atom = [&](std::size_t i) { return DrawAtom(pass, marks, i); },
      .bond = [&](BondRecord& b, bool searched, int atom,
                  int r) { DrawBond(pass, b, searched, atom, r); },
  });
}

// The picture's strokes, pass after pass.
void RecordPicture() {
  PictureStrokes& picture = renderState.picture;
  picture.strokes.clear();
  picture.paper = CurrentSettings().PaperColor;
  SpeckleMarks marks;
  Pass pass;
  PaintPasses([&](float zoom, int offset) {
    pass.zoom = zoom;
    pass.offset = offset;
    RecordPass(pass, marks);
    ++pass.number;
  });
  picture.randomAfter = marks.next;
}

}  // namespace

const PictureStrokes& LastPicture() {
  return renderState.picture;
}

void DrawAxisCross() {
  const CellFrame& frame = Frame();
  SetColor(CurrentSettings().CellColor);
  SetLineStyle(SolidLn, 0, NormWidth);
  constexpr std::array<const char*, 4> kNames = {"", "a", "b", "c"};
  for (std::size_t k = 1; k <= 3; ++k) {
    const ViewPoint& a = frame.axis[k];
    const PixelPoint end{30 + RoundPixel(a[1] / static_cast<double>(frame.axisScale)),
                         30 + RoundPixel(-a[2] / static_cast<double>(frame.axisScale))};
    Line(30, 30, end.x, end.y);
    OutTextXY(end.x, end.y, kNames[k]);
  }
}

const std::vector<ProjectedAtom>& ProjectedAtoms() {
  return renderState.projected;
}

void ResetRender() {
  renderState = RenderState{};
}

void DrawStructure(int rotationCode, int shiftCode) {
  if (rotationCode == kRotateHorizontal || rotationCode == kRotateVertical ||
      rotationCode == kRebuild) {
    SortAtomsByDepth();
    SortCornersByDepth();
  }
  ApplyShift(shiftCode);
  DrawAtomCounter(Model().atomTable.count);
  HideMouse();
  UsePictureArea();
  RecordPicture();
  PaintNearestFirst(renderState.picture);
  DrawAxisCross();
  UseStructureWindow();
  ShowMouse();
}

}  // namespace zire

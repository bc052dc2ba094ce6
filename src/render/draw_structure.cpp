// The structure drawing (see render.h): painter's order from the farthest atom to the
// nearest, each atom preceded by the cell edges behind it and followed by its bonds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <vector>

#include "device/graphics.h"       // SetColor, SetLineStyle, Line, OutTextXY
#include "device/mouse.h"          // HideMouse, ShowMouse
#include "model/bond_lists.h"      // Bonds()
#include "model/model.h"           // Model().atomTable
#include "render/painter.h"        // PaintAtom, PaintLine
#include "render/painter_order.h"  // PaintInDepthOrder, PaintPasses
#include "render/render.h"
#include "settings/element_table.h"  // ColorOf
#include "settings/settings.h"       // CurrentSettings
#include "ui/panels.h"               // DrawField, ShadowText, FillBar, viewports
#include "ui/text_format.h"          // IntText
#include "view/depth.h"              // SortAtomsByDepth, SortCornersByDepth
#include "view/view.h"               // View, Frame, ProjectPoint, RotateView

namespace zire {

namespace {

struct RenderState {
  std::vector<ProjectedAtom> projected;  // atom k at k - 1
};

RenderState renderState;

// What one pass works with.
struct Pass {
  float zoom = 0;
  int offset = 0;
  std::array<ProjectedPoint, 9> corner{};  // by slot 1..8
  std::array<PixelPoint, 4> cross{};       // axis-cross offsets 1..3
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
  for (std::size_t k = 1; k <= 3; ++k) {
    const ViewPoint& a = frame.axis[k];
    pass.cross[k] = {RoundPixel(a[1] / static_cast<double>(frame.axisScale)),
                     RoundPixel(-a[2] / static_cast<double>(frame.axisScale))};
  }
}

void DrawEdge(const Pass& pass, std::size_t slotA, std::size_t slotB) {
  const ProjectedPoint& a = pass.corner[slotA];
  const ProjectedPoint& b = pass.corner[slotB];
  if (!a.visible || !b.visible) return;  // a corner at or behind the eye
  const Settings& s = CurrentSettings();
  PaintLine({a.X, a.Y}, {b.X, b.Y}, SolidLn, s.CellColor, s.PaperColor);
}

PixelPoint PixelOf(int atom) {
  const ProjectedAtom& p = renderState.projected[static_cast<std::size_t>(atom - 1)];
  return {p.X, p.Y};
}

int DrawAtom(const Pass& pass, std::size_t i) {
  const AtomTable& t = Model().atomTable;
  const int r = AtomRadius(t.element[i], t.pos[i][0], pass.zoom);
  if (t.shown[i] == 1 && renderState.projected[i - 1].visible) {
    PaintAtom(PixelOf(static_cast<int>(i)), r, ColorOf(t.element[i]), !View().StereoOn);
  }
  return r;
}

void DrawBond(BondRecord& b, bool searched, int atom, int r) {
  const AtomTable& t = Model().atomTable;
  if (!renderState.projected[static_cast<std::size_t>(b.atom1 - 1)].visible ||
      !renderState.projected[static_cast<std::size_t>(b.atom2 - 1)].visible) {
    return;
  }
  const PixelPoint p1 = PixelOf(b.atom1), p2 = PixelOf(b.atom2);
  const double s = BondRimShift(t.pos[static_cast<std::size_t>(b.atom1)],
                                t.pos[static_cast<std::size_t>(b.atom2)], r);
  const PixelPoint start = BondStart(PixelOf(atom), p1, p2, s);
  const PixelPoint end = atom == b.atom2 ? p1 : p2;
  const Settings& set = CurrentSettings();
  const int color = searched ? set.BondColor : b.color;
  PaintLine(start, end, b.lineStyle, color, set.PaperColor);
  if (searched) PutPixel(start.x, start.y, 14);
}

void PaintPass(Pass& pass) {
  ViewState& v = View();
  v.fitExtentX = 0;
  v.fitExtentY = 0;
  ProjectAll(pass);
  SetLineStyle(SolidLn, 0, NormWidth);
  PaintInDepthOrder({
      .edge = [&](std::size_t a, std::size_t b) { DrawEdge(pass, a, b); },
      .atom = [&](std::size_t i) { return DrawAtom(pass, i); },
      .bond = DrawBond,
  });
}

void DrawAxisCross(const Pass& pass) {
  SetColor(CurrentSettings().CellColor);
  SetLineStyle(SolidLn, 0, NormWidth);
  constexpr std::array<const char*, 4> kNames = {"", "a", "b", "c"};
  for (std::size_t k = 1; k <= 3; ++k) {
    const PixelPoint end{30 + pass.cross[k].x, 30 + pass.cross[k].y};
    Line(30, 30, end.x, end.y);
    OutTextXY(end.x, end.y, kNames[k]);
  }
}

}  // namespace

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
  UseStructureWindow();
  FillBar(kPictureLeft, Y(kPictureTop), kPictureRight, Y(kPictureBottom),
          CurrentSettings().PaperColor);
  UsePictureArea();
  Pass pass;
  PaintPasses([&](float zoom, int offset) {
    pass.zoom = zoom;
    pass.offset = offset;
    PaintPass(pass);
  });
  DrawAxisCross(pass);
  UseStructureWindow();
  ShowMouse();
}

}  // namespace zire

// The structure drawing (see render.h): painter's order from the farthest atom to the
// nearest, each atom preceded by the cell edges behind it and followed by its bonds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "device/graphics.h"  // SetColor, SetLineStyle, Line, OutTextXY
#include "device/mouse.h"     // HideMouse, ShowMouse
#include "model/model.h"      // Model().atomTable
#include "render/painter.h"   // PaintAtom, PaintLine
#include "render/render.h"
#include "settings/element_table.h"  // ColorOf
#include "settings/settings.h"       // CurrentSettings
#include "tools/bonds.h"             // Bonds()
#include "ui/panels.h"               // DrawField, ShadowText, FillBar, viewports
#include "ui/text_format.h"          // IntText
#include "view/depth.h"              // SortAtomsByDepth, SortCornersByDepth
#include "view/view.h"               // View, Frame, ProjectPoint, RotateView

namespace zire {

namespace {

// A bond record with the list it belongs to.
struct BondRef {
  BondRecord* record = nullptr;
  bool searched = false;  // from BondList (bond colour, yellow start dot)
};

struct RenderState {
  std::vector<ProjectedAtom> projected;  // atom k at k - 1
  // Bonds grouped by the atom at which they are drawn: those of atom i are
  // bonds[first[i] .. first[i + 1] - 1], in list order (BondList, then ConnectionList).
  std::vector<int> first;
  std::vector<BondRef> bonds;
};

RenderState renderState;

// What one pass works with.
struct Pass {
  float zoom = 0;
  int offset = 0;
  std::array<ProjectedPoint, 9> corner{};  // by slot 1..8
  std::array<int, 9> slotOf{};             // corner number -> slot
  std::array<bool, 12> edgeDue{};
  int edgesLeft = 0;
  std::array<PixelPoint, 4> cross{};  // axis-cross offsets 1..3
};

int16_t Saturated(int v) {
  return static_cast<int16_t>(
      std::clamp<int>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void ApplyShift(int shiftCode) {
  ViewState& v = View();
  const int step = RoundPixel(v.ShiftStep);
  switch (shiftCode) {
    case 1:
      v.ShiftY = Saturated(v.ShiftY - step);
      break;
    case 2:
      v.ShiftY = Saturated(v.ShiftY + step);
      break;
    case 3:
      v.ShiftX = Saturated(v.ShiftX + step);
      break;
    case 4:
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

// The atom of a record at which it is drawn: the first of its two atoms in depth order.
// 0 when either atom is not in the table (nothing to draw it to).
int DrawingAtom(const BondRecord& b, int count) {
  if (b.atom1 < 1 || b.atom1 > count || b.atom2 < 1 || b.atom2 > count) return 0;
  return std::min(b.atom1, b.atom2);
}

void GroupBonds(int count) {
  RenderState& rs = renderState;
  BondState& all = Bonds();
  rs.first.assign(static_cast<std::size_t>(count) + 2, 0);
  auto lists = {std::pair{&all.bondList, true}, std::pair{&all.connectionList, false}};
  for (auto [list, searched] : lists) {
    for (const BondRecord& b : *list) ++rs.first[static_cast<std::size_t>(DrawingAtom(b, count))];
  }
  // first[i] becomes the start of atom i's group; group 0 (not drawn) comes first.
  int start = 0;
  for (int& n : rs.first) start += std::exchange(n, start);
  rs.bonds.resize(static_cast<std::size_t>(start));
  std::vector<int>& next = rs.first;  // filled groups advance their start ...
  for (auto [list, searched] : lists) {
    for (BondRecord& b : *list) {
      const auto i = static_cast<std::size_t>(DrawingAtom(b, count));
      rs.bonds[static_cast<std::size_t>(next[i]++)] = BondRef{&b, searched};
    }
  }
  // ... so that next[i] is where group i + 1 starts: shift back by one group.
  for (std::size_t i = rs.first.size() - 1; i > 0; --i) rs.first[i] = rs.first[i - 1];
  rs.first[0] = 0;
}

void PrepareBonds(int count) {
  BondState& all = Bonds();
  if (!all.bondsHidden) {
    for (BondRecord& b : all.bondList) b.toDraw = 1;
    for (BondRecord& b : all.connectionList) b.toDraw = 1;
  }
  GroupBonds(count);
}

void ProjectAll(Pass& pass) {
  const AtomTable& t = Model().atomTable;
  std::vector<ProjectedAtom>& list = renderState.projected;
  list.resize(static_cast<std::size_t>(t.count));
  for (std::size_t i = 1; i <= list.size(); ++i) {
    const ProjectedPoint p = ProjectPoint(t.pos[i], pass.zoom, pass.offset);
    list[i - 1] = ProjectedAtom{p.X, p.Y, static_cast<int16_t>(i), p.visible};
  }
  const CellFrame& frame = Frame();
  for (std::size_t k = 1; k <= 8; ++k) {
    pass.corner[k] = ProjectPoint(frame.corners[k].pos, pass.zoom, pass.offset);
    const int number = frame.corners[k].number;
    if (number >= 1 && number <= 8)
      pass.slotOf[static_cast<std::size_t>(number)] = static_cast<int>(k);
  }
  for (std::size_t k = 1; k <= 3; ++k) {
    const ViewPoint& a = frame.axis[k];
    pass.cross[k] = {RoundPixel(a[1] / static_cast<double>(frame.axisScale)),
                     RoundPixel(-a[2] / static_cast<double>(frame.axisScale))};
  }
}

void DrawEdge(const Pass& pass, std::size_t e) {
  const int slotA = pass.slotOf[static_cast<std::size_t>(kCellEdges[e][0])];
  const int slotB = pass.slotOf[static_cast<std::size_t>(kCellEdges[e][1])];
  if (slotA == 0 || slotB == 0) return;  // no cell frame built yet
  const ProjectedPoint& a = pass.corner[static_cast<std::size_t>(slotA)];
  const ProjectedPoint& b = pass.corner[static_cast<std::size_t>(slotB)];
  if (!a.visible || !b.visible) return;  // a corner at or behind the eye
  const Settings& s = CurrentSettings();
  PaintLine({a.X, a.Y}, {b.X, b.Y}, SolidLn, s.CellColor, s.PaperColor);
}

// The edges at a corner that lies at least as far away as `depth`, not drawn yet.
void DrawDueEdges(Pass& pass, float depth) {
  const CellFrame& frame = Frame();
  for (std::size_t k = 1; k <= 8 && pass.edgesLeft > 0; ++k) {
    if (!(frame.corners[k].pos[0] >= depth)) continue;
    const int n = frame.corners[k].number;
    for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
      if (!pass.edgeDue[e] || (kCellEdges[e][0] != n && kCellEdges[e][1] != n)) continue;
      DrawEdge(pass, e);
      pass.edgeDue[e] = false;
      --pass.edgesLeft;
    }
  }
}

void DrawRemainingEdges(Pass& pass) {
  for (std::size_t e = 0; e < kCellEdges.size(); ++e) {
    if (pass.edgeDue[e]) DrawEdge(pass, e);
    pass.edgeDue[e] = false;
  }
  pass.edgesLeft = 0;
}

void DrawBond(BondRef ref, int atom, PixelPoint at, int r) {
  BondRecord& b = *ref.record;
  const AtomTable& t = Model().atomTable;
  const ProjectedAtom& q1 = renderState.projected[static_cast<std::size_t>(b.atom1 - 1)];
  const ProjectedAtom& q2 = renderState.projected[static_cast<std::size_t>(b.atom2 - 1)];
  if (q1.visible && q2.visible) {
    const PixelPoint p1{q1.X, q1.Y}, p2{q2.X, q2.Y};
    const double s = BondRimShift(t.pos[static_cast<std::size_t>(b.atom1)],
                                  t.pos[static_cast<std::size_t>(b.atom2)], r);
    const PixelPoint start = BondStart(at, p1, p2, s);
    const PixelPoint end = atom == b.atom2 ? p1 : p2;
    const Settings& set = CurrentSettings();
    const int color = ref.searched ? set.BondColor : b.color;
    PaintLine(start, end, b.lineStyle, color, set.PaperColor);
    if (ref.searched) PutPixel(start.x, start.y, 14);
  }
  b.toDraw = 0;
}

void PaintPass(Pass& pass) {
  ViewState& v = View();
  const AtomTable& t = Model().atomTable;
  pass.edgeDue.fill(true);
  pass.edgesLeft = static_cast<int>(kCellEdges.size());
  PrepareBonds(t.count);
  v.fitExtentX = 0;
  v.fitExtentY = 0;
  ProjectAll(pass);
  SetLineStyle(SolidLn, 0, NormWidth);
  const RenderState& rs = renderState;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(t.count); ++i) {
    const float depth = t.pos[i][0];
    if (v.ShowCellBox) DrawDueEdges(pass, depth);
    const int r = AtomRadius(t.element[i], depth, pass.zoom);
    const ProjectedAtom& p = rs.projected[i - 1];
    const PixelPoint at{p.X, p.Y};
    if (t.shown[i] == 1 && p.visible) PaintAtom(at, r, ColorOf(t.element[i]), !v.StereoOn);
    for (int k = rs.first[i]; k < rs.first[i + 1]; ++k) {
      const BondRef ref = rs.bonds[static_cast<std::size_t>(k)];
      if (ref.record->toDraw == 1) DrawBond(ref, static_cast<int>(i), at, r);
    }
  }
  if (v.ShowCellBox) DrawRemainingEdges(pass);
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
  if (rotationCode == 2 || rotationCode == 3 || rotationCode == 9) {
    SortAtomsByDepth();
    SortCornersByDepth();
  }
  ApplyShift(shiftCode);
  const ViewState& v = View();
  DrawAtomCounter(Model().atomTable.count);
  HideMouse();
  UseStructureWindow();
  FillBar(76, 31, 625, 417, CurrentSettings().PaperColor);
  UsePictureArea();
  Pass pass;
  if (!v.StereoOn) {
    pass.zoom = v.Zoom;
    PaintPass(pass);
  } else {
    pass.zoom = v.StereoZoom;
    RotateView(3, 1, v.StereoAngle);
    pass.offset = v.StereoSeparation;
    PaintPass(pass);
    RotateView(3, 2, v.StereoAngle);
    pass.offset = -v.StereoSeparation;
    PaintPass(pass);
  }
  DrawAxisCross(pass);
  UseStructureWindow();
  ShowMouse();
}

}  // namespace zire

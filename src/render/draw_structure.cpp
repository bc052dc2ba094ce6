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
#include "render/painter_order.h"  // PaintStepsInDepthOrder, PaintPasses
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
  PictureStrokes picture;
};

RenderState renderState;

// What one pass works with.
struct Pass {
  float zoom = 0;
  int offset = 0;
  uint8_t number = 0;  // 0, or 1 for the second picture of a stereo pair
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

void ProjectAll(const Pass& pass) {
  const AtomTable& t = Model().atomTable;
  PassProjection& out = renderState.picture.passes[pass.number];
  std::vector<ProjectedAtom>& list = out.atoms;
  list.resize(static_cast<std::size_t>(t.count));
  const Projection projection(pass.zoom, pass.offset);
  bool all = true;
  for (std::size_t i = 1; i <= list.size(); ++i) {
    const ProjectedPoint p = projection.Point(t.pos[i]);
    list[i - 1] = ProjectedAtom{p.X, p.Y, static_cast<int32_t>(i), p.visible};
    all = all && p.visible;
  }
  out.allVisible = all;
  const CellFrame& frame = Frame();
  for (std::size_t k = 1; k <= 8; ++k) out.corners[k] = projection.Point(frame.corners[k].pos);
  out.turnedAway = pass.number + 1 < PassCount();
  if (out.turnedAway) out.positions = t.pos;
}

// The steps of a pass (PaintStepsInDepthOrder): each stroke goes to the picture.
class PassRecorder {
 public:
  PassRecorder(const Pass& pass, SpeckleMarks& marks)
      : pass_(pass),
        marks_(marks),
        table_(Model().atomTable),
        projection_(renderState.picture.passes[pass.number]),
        strokes_(renderState.picture.strokes),
        speckles_(renderState.picture.speckles),
        cellColor_(CurrentSettings().CellColor),
        bondColor_(CurrentSettings().BondColor),
        passFlag_(pass.number != 0 ? Stroke::kSecondPass : 0),
        highlights_(!View().StereoOn),
        radiusByElement_(!View().PerspectiveOn) {
    look_.fill(Look{});
  }

  void edge(std::size_t slotA, std::size_t slotB) {
    if (!projection_.corners[slotA].visible || !projection_.corners[slotB].visible) {
      return;  // a corner at or behind the eye
    }
    Stroke& edge = strokes_.emplace_back();
    edge.kind = Stroke::Kind::kEdge;
    edge.color = cellColor_;
    edge.style = SolidLn;
    edge.flags = passFlag_;
    edge.first = static_cast<int32_t>(slotA);
    edge.second = static_cast<int32_t>(slotB);
  }

  int atom(std::size_t i) {
    const Look& look = LookOf(i);
    if (table_.shown[i] == 1 && (projection_.allVisible || projection_.atoms[i - 1].visible)) {
      const bool marked = highlights_ && look.radius > 4;
      strokes_.push_back(
          Stroke{.kind = Stroke::Kind::kAtom,
                 .color = look.color,
                 .flags = static_cast<uint8_t>(passFlag_ | (marked ? Stroke::kMarked : 0)),
                 .r = look.radius,
                 .first = static_cast<int32_t>(i),
                 .second = marked ? static_cast<int32_t>(speckles_.size()) : 0});
      if (marked) speckles_.push_back(marks_.Take(look.radius));
    }
    return look.radius;
  }

  void bond(BondRecord& b, bool searched, int atom, int r) {
    if (!projection_.allVisible &&
        (!projection_.atoms[static_cast<std::size_t>(b.atom1 - 1)].visible ||
         !projection_.atoms[static_cast<std::size_t>(b.atom2 - 1)].visible)) {
      return;
    }
    // Made whole and stored in one go: stores of single bytes may alias anything, and would
    // have the compiler read the list's bounds anew after each.
    const auto flags = static_cast<uint8_t>(passFlag_ | (searched ? Stroke::kMarked : 0) |
                                            (atom == b.atom2 ? Stroke::kAtSecond : 0));
    strokes_.push_back(Stroke{.kind = Stroke::Kind::kBond,
                              .color = searched ? bondColor_ : b.color,
                              .style = b.lineStyle,
                              .flags = flags,
                              .r = r,
                              .first = b.atom1,
                              .second = b.atom2});
  }

 private:
  struct Look {
    int radius = -1;  // -1: not known yet
    uint8_t color = 0;
  };

  // An atom's radius and colour; without perspective the radius depends on the element
  // only, and both are worked out once per element.
  const Look& LookOf(std::size_t i) {
    const uint8_t element = table_.element[i];
    Look& look = look_[element];
    if (look.radius < 0 || !radiusByElement_) {
      look.radius = AtomRadius(element, table_.pos[i][0], pass_.zoom);
      look.color = ColorOf(element);
    }
    return look;
  }

  const Pass& pass_;
  SpeckleMarks& marks_;
  const AtomTable& table_;
  const PassProjection& projection_;
  std::vector<Stroke>& strokes_;
  std::vector<RandomMark>& speckles_;
  uint8_t cellColor_, bondColor_;
  uint8_t passFlag_;
  bool highlights_;
  bool radiusByElement_;
  std::array<Look, 256> look_{};
};

void RecordPass(const Pass& pass, SpeckleMarks& marks) {
  ViewState& v = View();
  v.fitExtentX = 0;
  v.fitExtentY = 0;
  ProjectAll(pass);
  PassRecorder recorder(pass, marks);
  PaintStepsInDepthOrder(recorder);
}

// The picture's strokes, pass after pass.
void RecordPicture() {
  PictureStrokes& picture = renderState.picture;
  picture.strokes.clear();
  picture.speckles.clear();
  // Room for the most strokes a pass can give, made once: grown by doubling, a large
  // structure's strokes would hold up to twice the memory they need.
  const BondState& bonds = Bonds();
  const std::size_t perPass = static_cast<std::size_t>(std::max(Model().atomTable.count, 0)) +
                              bonds.bondList.size() + bonds.connectionList.size() +
                              kCellEdges.size();
  picture.strokes.reserve(perPass * static_cast<std::size_t>(PassCount()));
  picture.paper = CurrentSettings().PaperColor;
  SpeckleMarks marks;
  Pass pass;
  PaintPasses([&](float zoom, int offset) {
    pass.zoom = zoom;
    pass.offset = offset;
    RecordPass(pass, marks);
    ++pass.number;
  });
  picture.passCount = pass.number;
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
  const PictureStrokes& picture = renderState.picture;
  return picture.passes[static_cast<std::size_t>(std::max(picture.passCount - 1, 0))].atoms;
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

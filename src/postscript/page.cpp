// The PostScript page of the current picture (see page.h). The page walks the painter's
// order of the screen picture; only the projection (page points, y upwards) and the strokes
// differ.
#include "postscript/page.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <vector>

#include "device/files.h"            // ResolvePath, StaysInFolder
#include "model/bond_lists.h"        // Bonds()
#include "model/model.h"             // Model(): atom table, cell
#include "postscript/options.h"      // CurrentPsOptions
#include "postscript/writer.h"       // the emitters
#include "render/painter_order.h"    // PaintInDepthOrder, PaintPasses
#include "render/render.h"           // AtomRadius, BondRimShift, BondStart
#include "settings/element_table.h"  // ColorOf
#include "settings/settings.h"       // CurrentSettings
#include "ui/message.h"              // ShowDone, ShowProblem, ShowSaved
#include "ui/text_format.h"          // TimeStamp
#include "view/view.h"  // View, Frame, RotateView, PerspectiveScale, RoundPixel, AtomLabel

namespace zire {

namespace {

// The picture centre on the page before the shifts, relative to the translated origin.
constexpr int kPageCentreX = 281;
constexpr int kPageCentreY = 184;

struct PagePoint {
  int x = 0, y = 0;
  bool visible = true;  // false at or behind the perspective eye
};

// What one pass works with.
struct PagePass {
  float zoom = 0;
  int offset = 0;
  std::vector<PagePoint> atom;  // atom k at k
  std::array<PagePoint, 9> corner{};
};

PagePoint PageProjection(const ViewPoint& p, float zoom, int offset) {
  PagePoint out;
  const double f = PerspectiveScale(p[0], &out.visible);
  const ViewState& v = View();
  out.x = RoundPixel(p[1] * f * zoom + kPageCentreX + v.ShiftX + offset);
  out.y = RoundPixel(p[2] * f * zoom + kPageCentreY - v.ShiftY);
  return out;
}

void ProjectAll(PagePass& pass) {
  const AtomTable& t = Model().atomTable;
  pass.atom.assign(static_cast<std::size_t>(t.count) + 1, PagePoint{});
  for (std::size_t i = 1; i <= static_cast<std::size_t>(t.count); ++i) {
    pass.atom[i] = PageProjection(t.pos[i], pass.zoom, pass.offset);
  }
  const CellFrame& frame = Frame();
  for (std::size_t k = 1; k <= 8; ++k) {
    pass.corner[k] = PageProjection(frame.corners[k].pos, pass.zoom, pass.offset);
  }
}

void DrawEdge(const PagePass& pass, std::size_t slotA, std::size_t slotB) {
  const PagePoint& a = pass.corner[slotA];
  const PagePoint& b = pass.corner[slotB];
  if (!a.visible || !b.visible) return;
  const int cellColor = CurrentSettings().CellColor;
  if (CurrentPsOptions().PsInColour) {
    PsLineColour(a.x, a.y, b.x, b.y, 0, 0, 0.5, cellColor);
  } else {
    PsLineGrey(a.x, a.y, b.x, b.y, 0, 0, 1, 1);  // a white line underneath
    PsLineGrey(a.x, a.y, b.x, b.y, 0, 0, GreyOfColour(cellColor), 0.5);
  }
}

// The stick width at depth p1: 4 points at the picture's centre depth, thinner behind it and
// thicker in front, with and without perspective.
double BondWidth(float depth) {
  const double m = 45.0 * static_cast<double>(CurrentSettings().PerspectiveFactor);
  const double distance = m + static_cast<double>(depth);
  return distance > 0 ? 4 * m / distance : 4.0;
}

void DrawBond(const PagePass& pass, BondRecord& b, bool searched, int atom, int r) {
  const PagePoint& q1 = pass.atom[static_cast<std::size_t>(b.atom1)];
  const PagePoint& q2 = pass.atom[static_cast<std::size_t>(b.atom2)];
  if (!q1.visible || !q2.visible) return;
  const AtomTable& t = Model().atomTable;
  const ViewPoint& from = t.pos[static_cast<std::size_t>(b.atom1)];
  const ViewPoint& to = t.pos[static_cast<std::size_t>(b.atom2)];
  const PagePoint& here = pass.atom[static_cast<std::size_t>(atom)];
  const PixelPoint start =
      BondStart({here.x, here.y}, {q1.x, q1.y}, {q2.x, q2.y}, BondRimShift(from, to, r));
  const PagePoint& end = atom == b.atom2 ? q1 : q2;
  const PsOptions& o = CurrentPsOptions();
  double colourCode = 0;
  if (o.PsInColour) {
    colourCode = b.color + 100.0;
  } else {
    colourCode = GreyOfColour(searched ? CurrentSettings().BondColor : b.color);
  }
  PsBond(start.x, start.y, end.x, end.y, BondWidth(t.pos[static_cast<std::size_t>(atom)][0]),
         colourCode, b.lineStyle, b.width);
}

void DrawAtom(const PagePoint& at, int r, int element, const std::string& label) {
  const PsOptions& o = CurrentPsOptions();
  const int col = ColorOf(element);
  const double colourCode = o.PsInColour ? col + 100.0 : GreyOfColour(col);
  if (o.PsAtomStyle == 1) {
    PsSphere(at.x, at.y, r, colourCode, 20, o.PsHighlightX, o.PsHighlightY);
  } else if (o.PsAtomStyle == 2 || o.PsAtomStyle == 3) {
    PsDisc(at.x, at.y, r, colourCode, o.PsAtomStyle);
  }
  if (o.PsLabelsOn) PsShowAt(label, at.x, at.y, 0);
}

void PagePassOf(PagePass& pass) {
  const AtomTable& t = Model().atomTable;
  ProjectAll(pass);
  PaintInDepthOrder({
      .edge = [&](std::size_t a, std::size_t b) { DrawEdge(pass, a, b); },
      .atom =
          [&](std::size_t i) {
            const int r = AtomRadius(t.element[i], t.pos[i][0], pass.zoom);
            const PagePoint& at = pass.atom[i];
            if (t.shown[i] == 1 && at.visible)
              DrawAtom(at, r, t.element[i], AtomLabel(static_cast<int>(i)));
            return r;
          },
      .bond = [&](BondRecord& b, bool searched, int i,
                  int r) { DrawBond(pass, b, searched, i, r); },
  });
}

void DrawAxisCross() {
  const CellFrame& frame = Frame();
  constexpr std::array<const char*, 4> kNames = {"", "a", "b", "c"};
  for (std::size_t k = 1; k <= 3; ++k) {
    const ViewPoint& a = frame.axis[k];
    const int dx = RoundPixel(a[1] / static_cast<double>(frame.axisScale));
    const int dy = RoundPixel(-a[2] / static_cast<double>(frame.axisScale));
    PsLineGrey(30, 30, 30 + dx, 30 - dy, 0, 0, 0, 0.5);
    PsShowAt(kNames[k], 30 + dx, 30 - dy, 0);
  }
}

void WriteScene() {
  PagePass pass;
  PaintPasses([&](float zoom, int offset) {
    pass.zoom = zoom;
    pass.offset = offset;
    PagePassOf(pass);
  });
  DrawAxisCross();
}

// The folder of the pages, made when it is missing.
void MakePsFolder() {
  std::error_code ec;
  const std::filesystem::path folder = ResolvePath(kPsFolder);
  if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
}

}  // namespace

std::string PsFailureText(std::string_view fileName) {
  return "PS\\" + std::string(fileName) + " cannot be written";
}

void WritePostScriptPage() {
  const PsOptions& o = CurrentPsOptions();
  if (!StaysInFolder(o.PsFileName)) {  // a typed name that leads out of the folder
    ShowProblem("PS\\" + o.PsFileName + ": not a file name");
    return;
  }
  PsBegin("PS\\" + o.PsFileName, kPsCreator, TimeStamp());
  PsGsave();
  PsSetFont("Times-BoldItalic", 15);
  PsShowAt("ZIRE", 50, 766, 0);
  PsGrestore();
  PsGsave();
  PsTranslate(30, 200);
  PsSetFont("Times-Roman", o.PsLabelSize);
  WriteScene();
  View().PostScriptArmed = false;
  PsGrestore();
  PsSetFont("Times-BoldItalic", 12);
  PsShowCentred(o.PsFileName, 0, 598, 50, 0);
  PsSetFont("Times-Roman", 5);
  PsShowCentred(TimeStamp(), 0, 598, 40, 0);
  MakePsFolder();
  std::string error;
  if (!PsEnd(&error)) {
    ShowProblem(PsFailureText(o.PsFileName));
    return;
  }
  ShowDone();
  ShowSaved("PS\\" + o.PsFileName);
}

}  // namespace zire

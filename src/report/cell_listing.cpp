// The on-screen cell listing (see cell_listing.h). Drawing coordinates are in the structure
// window, whose origin is the screen point (0, 25); the mouse reports screen coordinates.
#include "report/cell_listing.h"

#include <algorithm>  // std::max

#include "device/graphics.h"         // SetViewPort, SetColor, OutTextXY
#include "device/mouse.h"            // HideMouse, ShowMouse, LimitMouse, WaitForClickOrKey
#include "model/cell.h"              // CrystalSystemName
#include "model/model.h"             // Model: cell, space group, atoms, file names
#include "settings/element_table.h"  // ColorOf
#include "ui/panels.h"               // DrawPanel, DrawButton, shadowed text, viewports, Pause
#include "ui/screen_save.h"          // SaveArea, RestoreArea
#include "ui/text_format.h"          // RealText, IntText

namespace zire {

namespace {

constexpr int kSaveSlot = 1;

// The content area, cleared at every change of page; whatever a page writes stays inside it.
constexpr int kContentLeft = 126, kContentTop = 120, kContentRight = 511, kContentBottom = 365;

// The page buttons: "-" left of screen x 485, "+" from there on.
constexpr int kMinusX = 465, kPlusX = 485, kButtonTop = 367;
constexpr int kActsColour = 14, kIdleColour = 11;

constexpr int kCaptionX = 130, kValueX = 350;
constexpr int kCaptionColour = 10, kValueColour = 11;

bool FromXyzFile() {
  return !Model().xyzFileName.empty();
}

int LabelCount() {
  return static_cast<int>(Model().asymAtoms.size());
}

// Drawing inside the content area, clipped to it, with the structure window's coordinates.
struct InContentArea {
  InContentArea() {
    SetViewPort(kContentLeft, kStructureWindowTop + kContentTop, kContentRight,
                kStructureWindowTop + kContentBottom, true);
  }
  ~InContentArea() { UseStructureWindow(); }
  InContentArea(const InContentArea&) = delete;
  InContentArea& operator=(const InContentArea&) = delete;
  static int X(int x) { return x - kContentLeft; }
  static int Y(int y) { return y - kContentTop; }
};

void Caption(int y, std::string_view text) {
  ShadowText(InContentArea::X(kCaptionX), InContentArea::Y(y), kCaptionColour, text);
}

void Value(int y, std::string_view text) {
  SetColor(kValueColour);
  OutTextXY(InContentArea::X(kValueX), InContentArea::Y(y), text);
}

void DrawCellPage() {
  CentredShadowText(122, 516, 100, 13, ListingTitle());
  const ListingValues v = CellListingValues();
  struct Row {
    int y;
    const char* caption;
    const std::string* value;
  };
  const Row rows[] = {
      {120, "Spacegroup              : ", &v.spacegroup},
      {135, "Crystal System          : ", &v.crystalSystem},
      {150, "Lattice Constants  [\x8F]    ", nullptr},
      {165, "                     a  : ", &v.a},
      {180, "                     b  : ", &v.b},
      {195, "                     c  : ", &v.c},
      {210, "Angles             [\xF8]    ", nullptr},
      {225, "                 alpha  : ", &v.alpha},
      {240, "                  beta  : ", &v.beta},
      {255, "                 gamma  : ", &v.gamma},
      {285, "Cell Volume      [\x8F^3]  : ", &v.volume},
      {300, "Rel. Mass of Unit Cell  : ", &v.mass},
      {315, "Density       [g/cm^3]  : ", &v.density},
      {330, "Atoms per Unit Cell     : ", &v.ncell},
  };
  InContentArea area;
  for (const Row& row : rows) {
    Caption(row.y, row.caption);
    if (row.value != nullptr) Value(row.y, *row.value);
  }
}

void DrawLabelPage(int page) {
  InContentArea area;
  const AsymAtomList& atoms = Model().asymAtoms;
  for (int k = 0; k < LabelCount(); ++k) {
    const LabelPlace place = ListingLabelPlace(k);
    if (place.page != page) continue;
    const AsymAtom& atom = atoms[static_cast<size_t>(k)];
    ShadowText(InContentArea::X(place.x), InContentArea::Y(place.y), ColorOf(atom.element),
               atom.label);
  }
}

// Each button in the colour that tells whether a click on it turns the page.
void DrawPageButtons(int page) {
  const int minus = page > 1 ? kActsColour : kIdleColour;
  const int plus = page < ListingPageCount() ? kActsColour : kIdleColour;
  DrawButton(kMinusX, kButtonTop, 20, 10, 1, 11, 3, minus, "-");
  DrawButton(kPlusX, kButtonTop, 20, 10, 1, 11, 3, plus, "+");
}

void DrawListingPage(int page) {
  HideMouse();
  if (page == 1) {
    DrawCellPage();
  } else {
    DrawLabelPage(page);
  }
  DrawPageButtons(page);
  ShowMouse();
}

}  // namespace

int ListingPageCount() {
  if (FromXyzFile()) return 1;
  return 1 + std::max(1, (LabelCount() + kLabelsPerPage - 1) / kLabelsPerPage);
}

std::string ListingTitle() {
  std::string_view name = FromXyzFile() ? Model().xyzFileName : Model().cellFileName;
  const size_t slash = name.find('\\');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return "LIST ON CELL CONTENTS FOR " + std::string(name.substr(0, 10));
}

ListingValues CellListingValues() {
  const ModelState& m = Model();
  const CellParams& c = m.cell;
  auto real = [](float x) { return RealText(x, 6, 3); };
  ListingValues v;
  // An imported structure keeps the space-group block of the last cell file: not its own.
  v.spacegroup = IntText(c.sgnr) + "->" + (FromXyzFile() ? "" : m.sgBlock.symbol);
  v.crystalSystem = CrystalSystemName(c.sgnr, c.crystal_system);
  v.a = real(c.a), v.b = real(c.b), v.c = real(c.c);
  v.alpha = real(c.alpha), v.beta = real(c.beta), v.gamma = real(c.gamma);
  v.volume = real(c.volume), v.mass = real(c.mass), v.density = real(c.density);
  v.ncell = IntText(c.ncell);
  return v;
}

LabelPlace ListingLabelPlace(int k) {
  const int onPage = k % kLabelsPerPage;
  return {2 + k / kLabelsPerPage, 140 + 50 * (onPage / kListingRows),
          146 + 11 * (onPage % kListingRows)};
}

void ShowCellListing() {
  HideMouse();
  UseStructureWindow();
  SaveArea(120, 90, 520, 390, kSaveSlot);
  DrawPanel(122, 92, 394, 294, 1, 14, 8);
  LimitMouse(kMinusX, kPlusX + 20, kStructureWindowTop + kButtonTop,
             kStructureWindowTop + kButtonTop + 10);
  ShowMouse();
  int page = 1;
  DrawListingPage(page);
  for (;;) {
    const ClickOrKey press = WaitForClickOrKey();
    Pause();
    if (press.buttons == kRightButton) break;
    if (press.buttons != kLeftButton) continue;
    const int next = press.x < kPlusX ? page - 1 : page + 1;
    if (next < 1 || next > ListingPageCount()) continue;
    FillGreyBar(kContentLeft, kContentTop, kContentRight, kContentBottom);
    page = next;
    DrawListingPage(page);
  }
  RestoreArea(120, 90, kSaveSlot);
  FreeMouse();
}

}  // namespace zire

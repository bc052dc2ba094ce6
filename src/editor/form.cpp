// The editor's form (see form.h). Positions are structure-window coordinates (screen y - 25).
#include "editor/form.h"

#include <algorithm>  // std::min
#include <array>

#include "device/graphics.h"     // SetViewPort, SetColor, Rectangle, OutTextXY
#include "device/mouse.h"        // HideMouse, ShowMouse
#include "editor/edit_buffer.h"  // Editor, CellEditBuffer
#include "ui/entry.h"            // IntText, IntTextPlain
#include "ui/panels.h"           // DrawPanel, DrawMessageFrame, ShadowText, FillBar

namespace zire {

namespace {

// Draws the cell editor's form from fixed pixel positions and the text held in the shared editor
// buffer; nothing here changes that buffer. The top boxes come from a table whose targets BoxValue
// turns into buffer strings, while table cells are placed by line and column inside a viewport of
// their own. Each public drawing function hides the mouse, draws and ends in the structure window,
// so helpers that use table coordinates must run between UseTableArea and the switch back.
constexpr int kBoxWidth = 80;

// The target links a box to its buffer string through BoxValue. A null caption must not reach
// DrawButtonBox, which makes a string_view of it.
struct Box {
  FormTarget target;
  int x, y, h;
  int textColour;
  const char* caption;  // buttons; value boxes show their value
};

constexpr std::array<Box, 8> kValueBoxes = {{
    {FormTarget::kA, 35, 32, 15, 11, nullptr},
    {FormTarget::kB, 155, 32, 15, 11, nullptr},
    {FormTarget::kC, 275, 32, 15, 11, nullptr},
    {FormTarget::kSgnr, 430, 32, 15, 11, nullptr},
    {FormTarget::kAlpha, 35, 57, 15, 11, nullptr},
    {FormTarget::kBeta, 155, 57, 15, 11, nullptr},
    {FormTarget::kGamma, 275, 57, 15, 11, nullptr},
    {FormTarget::kNatom, 430, 57, 15, 11, nullptr},
}};

constexpr Box kCancel = {FormTarget::kCancel, 530, 32, 15, 3, "cancel"};
constexpr Box kOkay = {FormTarget::kOkay, 530, 57, 15, 13, "okay"};
constexpr Box kOpen = {FormTarget::kOpen, 230, 412, 20, 3, "*.cel"};
constexpr std::array<Box, 3> kSaveButtons = {{
    {FormTarget::kSaveAs, 330, 412, 20, 3, "save as"},
    {FormTarget::kSave, 430, 412, 20, 3, "save"},
    {FormTarget::kNew, 530, 412, 20, 3, "new"},
}};

// The boxes and buttons are the toolkit's framed text boxes: fill 8, outline 7, frame 8.
void DrawBox(const Box& box, std::string_view text) {
  DrawMessageFrame(box.x, box.y, kBoxWidth, box.h, 8, 7, 8, box.textColour, text);
}

void DrawButtonBox(const Box& box) {
  DrawBox(box, box.caption);
}

// The file name after the title, cut to stay inside the panel.
void DrawTitle() {
  // At 8 pixels a character, 55 characters from x 180 end at 620, inside the panel and the bar
  // DrawFormOver clears.
  constexpr size_t kNameChars = 55;
  ShadowText(15, 15, 7, "Editing Inputfile:  ");
  ShadowText(180, 15, 14, std::string_view(Editor().EditFileName).substr(0, kNameChars));
}

void DrawLabelRows() {
  // The spaces place the labels: "b=" is character 15, so it starts at 15 + 15 * 8 = 135, just
  // left of its box at 155.
  ShadowText(15, 36, 7, "a=             b=             c=             sgnr :");
  ShadowText(15, 61, 7, "\xE0=             \xE1=             \xE7=             natom:");
}

void DrawPageLabel() {
  FillBar(570, 95, 628, 105, 8);
  ShadowText(580, 95, 7, "page " + IntText(Editor().buffer.page));
}

// The two panels meet at y 255, near the middle of the table, matching table mode, where the upper
// half of the lines turns back and the lower half forward.
void DrawPageButtons() {
  DrawPanel(615, 110, 12, 145, 1, 11, 3);
  ShadowText(618, 185, 14, "-");
  DrawPanel(615, 255, 12, 145, 1, 11, 3);
  ShadowText(618, 320, 14, "+");
}

void CellText(const AtomFields& line, int i) {
  for (int j = 1; j <= 6; ++j) ShadowText(100 * j - 90, 10 * i - 8, 7, line[j - 1]);
}

}  // namespace

// Clipping is on, and the area is 590 pixels wide and 284 high.
void UseTableArea() {
  SetViewPort(17, 138, 607, 422, true);
}

// The pointer leads into the live buffer, so writing through it changes the value but redraws
// nothing.
std::string* BoxValue(FormTarget target) {
  CellEditBuffer& b = Editor().buffer;
  switch (target) {
    case FormTarget::kA:
      return &b.a;
    case FormTarget::kB:
      return &b.b;
    case FormTarget::kC:
      return &b.c;
    case FormTarget::kSgnr:
      return &b.sgnr;
    case FormTarget::kAlpha:
      return &b.alpha;
    case FormTarget::kBeta:
      return &b.beta;
    case FormTarget::kGamma:
      return &b.gamma;
    case FormTarget::kNatom:
      return &b.natom;
    default:
      return nullptr;
  }
}

std::string_view BoxPrompt(FormTarget target) {
  switch (target) {
    case FormTarget::kA:
      return "a= ";
    case FormTarget::kB:
      return "b= ";
    case FormTarget::kC:
      return "c= ";
    case FormTarget::kSgnr:
      return "spacegroup number= ";
    case FormTarget::kAlpha:
      return "\xE0= ";
    case FormTarget::kBeta:
      return "\xE1= ";
    case FormTarget::kGamma:
      return "\xE7= ";
    case FormTarget::kNatom:
      return "natom= ";
    default:
      return "";
  }
}

void DrawValueBoxes() {
  HideMouse();
  UseStructureWindow();
  // The pointer is not tested: a target added to kValueBoxes needs its case in BoxValue.
  for (const Box& box : kValueBoxes) DrawBox(box, *BoxValue(box.target));
  ShowMouse();
}

void DrawTable() {
  HideMouse();
  UseStructureWindow();
  FillBar(15, 110, 15 + 595, 110 + 290, 0);
  DrawPageLabel();
  const CellEditBuffer& b = Editor().buffer;
  UseTableArea();
  // Atoms count from 1 across pages: with 28 lines a page, page 2 gives 28, so its first line
  // shows atom 29.
  const int first = kPageLines * (b.page - 1);
  const int shown = std::min<int>(b.count, kPageLines);
  for (int i = 1; i <= shown; ++i) CellText(b.atoms[first + i], i);
  UseStructureWindow();
  ShowMouse();
}

void DrawWholeForm() {
  HideMouse();
  UseStructureWindow();
  // The background and panel come first, since they would cover anything drawn earlier.
  FillGreyBar(0, 1, 639, 451);
  DrawPanel(5, 8, 629, 438, 1, 7, 8);
  DrawTitle();
  DrawLabelRows();
  DrawButtonBox(kCancel);
  DrawButtonBox(kOkay);
  ShadowText(15, 95, 10, " symbol  atomic number     x           y            z           B");
  DrawPageButtons();
  ShadowText(15, 420, 7, "editing atom:");
  DrawButtonBox(kOpen);
  for (const Box& box : kSaveButtons) DrawButtonBox(box);
  DrawValueBoxes();
  DrawTable();
  ShowMouse();
}

void DrawFormOver() {
  HideMouse();
  UseStructureWindow();
  FillBar(150, 13, 628, 25, 8);  // the title area, as far as a long name reaches
  DrawTitle();
  DrawLabelRows();
  DrawButtonBox(kCancel);
  DrawButtonBox(kOkay);
  DrawValueBoxes();
  DrawButtonBox(kOpen);
  DrawTable();
  ShowMouse();
}

void ShowEditingAtom(int number) {
  HideMouse();
  UseStructureWindow();
  // Starts right of the caption, which ends near x 119, and clears the former number.
  FillBar(125, 410, 160, 435, 8);
  ShadowText(130, 420, 7, IntTextPlain(number));
  ShowMouse();
}

// Column 7 would start at x 600, beyond the clipped viewport, so framing the page strip shows
// nothing.
void FrameCell(TableCell cell, int colour) {
  HideMouse();
  UseTableArea();
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(colour);
  Rectangle(100 * (cell.column - 1), 10 * (cell.line - 1), 100 * cell.column, 10 * cell.line);
  UseStructureWindow();
  ShowMouse();
}

void DrawEditedCell(TableCell cell) {
  const CellEditBuffer& b = Editor().buffer;
  HideMouse();
  UseTableArea();
  FillBar(100 * (cell.column - 1), 10 * (cell.line - 1), 100 * cell.column, 10 * cell.line, 0);
  const AtomFields& line = b.atoms[kPageLines * (b.page - 1) + cell.line];
  ShadowText(100 * cell.column - 90, 10 * cell.line - 8, 7, line[cell.column - 1]);
  UseStructureWindow();
  ShowMouse();
  // The frame comes last because the clearing bar also covers the cell's edges.
  FrameCell(cell, 10);
}

}  // namespace zire

// Table mode (see table_mode.h).
#include "editor/table_mode.h"

#include <string>

#include "device/clock.h"        // Delay
#include "device/mouse.h"        // GetPress, GetMouse, LimitMouse, FreeMouse, MoveMouse
#include "editor/edit_buffer.h"  // Editor, StoreAtomField
#include "editor/form.h"         // FrameCell, DrawEditedCell, DrawTable, ShowEditingAtom
#include "ui/entry.h"            // AskText
#include "ui/panels.h"           // UseStructureWindow

namespace zire {

namespace {

constexpr int kFrameColour = 9;
constexpr int kPageStrip = 7;  // the column at the right edge

int AtomNumber(const TableCell& cell) {
  return kPageLines * (Editor().buffer.page - 1) + cell.line;
}

void TurnPageAt(const TableCell& cell) {
  int16_t& page = Editor().buffer.page;
  if (cell.line <= kPageLines / 2) {
    if (page > 1) --page;
  } else if (page < kEditPages) {
    ++page;
  }
  DrawTable();
  Delay(1000);
}

void EditCell(const TableCell& cell) {
  FrameCell(cell, 10);
  CellEditBuffer& buffer = Editor().buffer;
  const int line = AtomNumber(cell);
  const std::string text = buffer.atoms[line][cell.column - 1];
  UseStructureWindow();
  std::string answer = AskText(text + " -> ", text, static_cast<int>(kFieldChars));
  StoreAtomField(buffer, line, cell.column, answer);
  DrawValueBoxes();
  DrawEditedCell(cell);
  Delay(1000);
}

}  // namespace

void RunTableMode() {
  Delay(1000);
  LimitMouse(30, 628, 140, 413);
  MoveMouse(30, 140);  // the first cell
  TableCell shown;     // line 0: no cell framed
  int state = 0;
  do {
    const MouseResult at = ClickOf(GetPress());
    state = at.buttons;
    if (state != 0) TakePress();
    TableCell cell = TableCellAt(at.x, at.y);
    if (!(cell == shown)) {
      if (shown.line != 0) FrameCell(shown, 0);
      FrameCell(cell, kFrameColour);
      ShowEditingAtom(AtomNumber(cell));
      shown = cell;
    }
    if (state == kLeftButton) {
      if (cell.column == kPageStrip) {
        TurnPageAt(cell);
        shown = TableCell{};  // the new page is drawn without a frame
      } else {
        EditCell(cell);
      }
    }
  } while (state != kRightButton);
  if (shown.line != 0) FrameCell(shown, 0);
  FreeMouse();
  MoveMouse(300, 110);
  Delay(2000);
}

}  // namespace zire

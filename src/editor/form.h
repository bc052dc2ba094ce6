// Drawing the editor's form: in the structure window, the atom table in its own viewport.
// Every function leaves the structure window viewport set.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"  // FormTarget, TableCell

namespace zire {

// The whole form over a cleared window.
void DrawWholeForm();
// Over a form already shown: the title, the label rows, "cancel", "okay", the eight boxes,
// "*.cel" and the atom table.
void DrawFormOver();

void DrawValueBoxes();  // the eight value boxes from the buffer
void DrawTable();       // the atom lines of the page and the page label

// The atom number after "editing atom:".
void ShowEditingAtom(int number);
// The frame of a table cell in `colour` (0 erases it).
void FrameCell(TableCell cell, int colour);
// A cell after its value changed: cleared, its text, the frame in light green.
void DrawEditedCell(TableCell cell);

// The value a box shows and its prompt; nullptr for targets that are not value boxes.
std::string* BoxValue(FormTarget target);
std::string_view BoxPrompt(FormTarget target);

// The table's viewport, screen (17, 138)-(607, 422).
void UseTableArea();

}  // namespace zire

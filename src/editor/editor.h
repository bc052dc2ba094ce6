// The cell file editor: a full-window form on a cell file, every value edited as text. Boxes
// at the top hold the lattice values, the space-group text and the atom count; the atom lines
// fill a paged table edited in table mode (right button). Buttons save, save under another
// name, start a new file from the template, open another cell file, or leave.
#pragma once

#include <string>
#include <string_view>

namespace zire {

// Edits "CELL\" + `name` until "cancel" or "okay" (which makes the edited file the current
// cell file). With `reopen` set only the parts that change are drawn over a form already
// shown. A file that cannot be read gives a message and an empty form under its name.
void EditCellFile(std::string name, bool reopen);

// Writes the buffer to `name` (under CELL\ unless the name says it), the whole file or
// nothing; warns first when the cell-file reader would not read it as meant, then shows
// "Done !". False, after a message, when the file cannot be written.
bool SaveCellText(std::string_view name);

// CELL\NEW.CEL from the template, replacing any file of that name; false after a message
// when it cannot be written.
bool WriteNewCellTemplate();

// What the mouse is over on the form (screen coordinates).
enum class FormTarget {
  kNone,
  kA,
  kB,
  kC,
  kSgnr,
  kCancel,
  kAlpha,
  kBeta,
  kGamma,
  kNatom,
  kOkay,
  kPreviousPage,
  kNextPage,
  kOpen,
  kSaveAs,
  kSave,
  kNew,
};
FormTarget FormTargetAt(int x, int y);

// The table cell under the pointer in table mode: line 1..28 of the page, column 1..6, or
// column 7 at the right edge (the page strip).
struct TableCell {
  int line = 0, column = 0;
  bool operator==(const TableCell&) const = default;
};
TableCell TableCellAt(int x, int y);

}  // namespace zire

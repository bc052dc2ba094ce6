// The PostScript options: what the next page shows (sphere or disc atoms, labels and their
// size, grey or colour) and where it goes, and the small dialog of six rows over the picture
// that sets them and writes the page before the next picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zire {

struct PsOptions {
  uint8_t PsAtomStyle = 1;    // 1 spheres, 2 filled discs, 3 empty discs
  int16_t PsLabelSize = 6;    // font size of the atom labels
  bool PsLabelsOn = false;    // atom labels written on the page
  bool PsInColour = false;    // false: grey levels; true: a colour page
  std::string PsFileName;     // the page file, in the folder "PS\"
  float PsHighlightX = 0.3f;  // highlight offset of the spheres, in sphere radii
  float PsHighlightY = 0.3f;
};

PsOptions& CurrentPsOptions();  // the one instance
void ResetPsOptions();          // the start values (a test's fresh state)
// What the view reset sets: spheres, font size 6, no labels, highlight 0.3; colour and file
// name stay.
void ResetPsViewOptions();

// "spheres", "filled disc", "empty disc" for styles 1, 2, 3.
std::string_view PsStyleName(int style);

// The page name for a cell file: its name up to and including the first "." followed by
// "PS", without anything up to and including a first "\" ("QUARTZ.CEL" -> "QUARTZ.PS", a
// name without a point -> "PS").
std::string DefaultPsFileName(std::string_view cellFileName);
// The name with ".PS" appended unless it contains ".PS" already (upper case exactly).
std::string WithPsExtension(std::string_view name);

// The row of the dialog under the screen point, or -1 off the rows (and on the bounds between
// them): 5 style, 0 font size, 1 labels, 2 black/white, 3 colour, 4 cancel, top to bottom.
int PsDialogRowAt(int x, int y);

// The dialog of the "PS-file" entry: style, font size (an answer below 1 keeps it) and labels
// change in place; "Black/White" and "Color" ask for the file name and write the page with a
// redraw; "Cancel" writes none.
void PostScriptOptions();

}  // namespace zire

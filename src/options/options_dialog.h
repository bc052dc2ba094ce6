// The options page: a periodic table whose cells show each element's number, symbol and
// radius in its colour (a left click cycles the colour, a right click asks for a radius),
// and the buttons for the cell and bond colours, the perspective factor, the radius sets and
// the radius factor, and the switch "bonds on open: off / auto". Also the perspective-factor prompt
// the main loop uses directly.
#pragma once

#include <cstdint>
#include <string>

namespace zire {

// What a click at a screen point of the options page is for.
enum class OptionsTarget {
  Table,
  CellColour,
  BondColour,
  Perspective,
  LoadRadii,
  RadiusFactor,
  BondsOnOpen,
  Ok
};

// The button under the screen point (x, y), bounds exclusive, buttons in the row
// 403 < y < 437, "bonds on open" at 32 < x < 248, 383 <= y <= 397 (below the table, above the
// cell and bond colour buttons); every other point is a table click.
OptionsTarget OptionsTargetAt(int x, int y);

// The element whose table place holds the screen point: column x div 32, row (y - 33) div 35
// (cut towards zero); 0 when no element has that place.
int ElementAtPoint(int x, int y);

// A left click on an element: 1, 2, ..., 15, 1, ... (0 comes only from the configuration
// file; a colour above 15 read from it steps down by 14).
uint8_t NextElementColour(uint8_t colour);
// The cell and bond colour buttons: 0, 1, ..., 15, 0 (a value of 15 or more goes to 0).
uint8_t NextSettingColour(uint8_t colour);

// The caption of the switch: "bonds on open: off" or "bonds on open: auto".
std::string BondsOnOpenCaption(bool autoBonds);

// "New Radius for H : " for hydrogen: the symbol keeps its trailing blank.
std::string RadiusPrompt(int element);
// "Perpective Factor [3.0 ]:" for the factor 3.
std::string PerspectivePrompt();

// The prompt; the answer becomes PerspectiveFactor (an empty answer keeps it, a number too
// large for a single keeps it too).
void AskPerspectiveFactor();

// One table cell of an element in its colour with its three texts in black; the texts stay
// inside the cell however long the radius is written. Structure-window coordinates.
void DrawElementCell(int element);

// The whole page over the structure window until "OK"; what it covered comes back. Every
// change takes effect at once; the caller redraws the picture afterwards.
void OptionsDialog();

}  // namespace zire

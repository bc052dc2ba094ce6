// The commands of the main loop: clicks mapped to command codes, the gate that refuses
// commands before a structure is loaded, the pop-up command panel, and the dispatch of every
// command (those that change the view are in view_commands.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/mouse.h"    // MouseResult
#include "model/generate.h"  // CellRange

namespace zire {

using CommandCode = int16_t;

// Command codes of the main screen and the command panel.
enum : CommandCode {
  kNoCommand = 0,
  kRotateAxis2 = 1,
  kRotateAxis3 = 2,
  kRotateAxis1 = 3,
  kSetAngle = 4,
  kShiftUp = 5,
  kShiftDown = 6,
  kShiftRight = 7,
  kShiftLeft = 8,
  kSetCellRange = 9,
  kZoomOut = 10,
  kZoomIn = 11,
  kStereoCloser = 12,
  kStereoFarther = 13,
  kStereoToggle = 14,
  kPaperColour = 15,
  kMeasureAngle = 17,
  kPostScript = 19,
  kOpenCell = 20,
  kOptions = 21,
  kExit = 24,
  kOpenXyz = 25,
  kSetZoomFactor = 26,
  kBoxToggle = 27,
  kBondsMenu = 29,
  kPictureClick = 30,
  kCommandPanel = 100,
  kMeasureDistance = 101,
  kMenuBar = 222,
  kPanelQuit = 301,
  kHelp = 302,
  kReset = 303,
  kEditor = 304,
  kCellInfo = 305,
  kFitToWindow = 306,
  kPerspective = 307,
  kPerspectiveFactor = 308,
  kRadiusFactor = 309,
  kClipAtoms = 310,
  kRenameClip = 311,
  kConnectAtoms = 312,
  kKillConnections = 313,
  kPanelOutside = 333,
};

// Click kinds of MapClickToCommand.
inline constexpr int kMainScreen = 3;
inline constexpr int kPostScriptDialog = 5;

// What the loop keeps between commands.
struct ShellState {
  bool InputLoaded = false;    // a structure was loaded, or "*.cel" / "*.xyz" was chosen
  std::string ClipTargetName;  // the last name typed for "rename clip.xyz"
};

ShellState& Shell();
void ResetShell();

inline constexpr std::string_view kLoadFirstText = "!!!  Load Inputfile First  !!!";

// The command at screen point (x, y) for a click kind: 3 the main screen, 5 the PostScript
// options dialog, any other only the menu bar. Bounds are strict; the last matching rule
// wins. Kind 3 selects the whole-screen viewport first.
CommandCode MapClickToCommand(int kind, int x, int y);

// The command of a click on the main screen: a right click right of x 70 opens the command
// panel, everything else goes by MapClickToCommand.
CommandCode CommandOfClick(const MouseResult& click);

// False, after flashing kLoadFirstText, for a command other than "*.cel", "*.xyz" and the
// exit box while nothing is loaded; otherwise marks the input as loaded.
bool PassGate(CommandCode code);

// The pop-up panel of 13 entries; returns 300 + the row under the click ((y - 50) div 14),
// 301 for the right button, 333 beside the entries.
CommandCode ShowCommandPanel();

// The entry texts of the panel, top to bottom.
std::array<std::string, 13> CommandPanelEntries(bool perspectiveOn);

// The block of cells of the cell-range prompts' answers: a high corner of 0 0 0 is 1 1 1, and
// no bound lies farther than a million cells from the origin.
CellRange CellRangeOf(const std::array<double, 3>& low, std::array<double, 3> high);

// Three reals separated by blanks; missing or unreadable values are 0, extra ones ignored.
std::array<double, 3> ParseTriple(std::string_view text);

// Runs one command; `click` is the click that chose it (its position and buttons).
void RunCommand(CommandCode code, const MouseResult& click);

// A file handed in from outside (dropped on the page or chosen with its button) opens as one
// chosen in the program: a CIF as from the "*.cel" list (its cell file written to CELL\), a
// cell file or an XYZ file first copied into CELL\ or XYZ\ (under a name of its own there
// when a different file has its name). A file that cannot be used is shown and the structure
// stays.
void OpenArrivedFile(const std::string& path);

}  // namespace zire

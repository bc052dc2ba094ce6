// The commands of the main loop (see commands.h).
#include "shell/commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "device/clock.h"            // Delay
#include "device/files.h"            // ResolvePath, ReadWholeFile, WriteFileAtomic
#include "device/graphics.h"         // viewport
#include "device/mouse.h"            // WaitForClick, MoveMouse, HideMouse, ShowMouse
#include "device/numbers_text.h"     // ReadReal
#include "editor/edit_buffer.h"      // Editor().lastSaved
#include "editor/editor.h"           // EditCellFile
#include "export/export.h"           // ExportPictureDialog
#include "model/model.h"             // Model: file names, cell range, atom table
#include "model/spacegroup.h"        // LoadSpaceGroup
#include "options/options_dialog.h"  // OptionsDialog, AskPerspectiveFactor
#include "options/radii_menu.h"
#include "postscript/options.h"   // PostScriptOptions, CurrentPsOptions
#include "report/cell_listing.h"  // ShowCellListing
#include "settings/radii.h"       // AskRadiusFactor
#include "settings/settings.h"    // RotationAngle, PaperColor
#include "shell/copy_file.h"      // CopyTextFile
#include "shell/help.h"           // ShowHelp
#include "shell/open.h"           // OpenCellFile, OpenXyzFile, LoadOrKeep
#include "shell/screen.h"         // ShowFileName
#include "shell/view_commands.h"  // the commands that change the view
#include "tools/bonds.h"          // BondsMenu, KillBonds, KillConnections, AutoBonds
#include "tools/clip.h"           // ClipMode
#include "tools/connect.h"        // ConnectAtoms
#include "tools/measure.h"        // MeasureAngle, MeasureDistance
#include "tools/pick.h"           // PickAtom, ShowAtomInfo
#include "ui/entry.h"             // AskReal, AskText, RealText
#include "ui/file_chooser.h"      // ChooseFile
#include "ui/message.h"           // FlashMessage, ShowProblem, ShowDone, ShowSaved
#include "ui/panels.h"            // DrawPanel, shadowed text, viewports
#include "ui/screen_save.h"       // SaveArea, RestoreArea
#include "view/view.h"            // View().PerspectiveOn, BuildAtomTable

namespace zire {

namespace {

ShellState shellState;

// A cell range reaches at most this many cells from the origin (wider ranges change nothing
// that can be shown, the atom table being full long before).
constexpr double kRangeLimit = 1.0e6;

struct Region {
  int kind;  // 0: any kind
  int x1, x2, y1, y2;
  CommandCode code;
};

// The click regions in the order they are tested; the last match wins.
constexpr Region kRegions[] = {
    {0, INT_MIN, INT_MAX, 0, 25, kMenuBar},  // any x
    {kMainScreen, 25, 55, 50, 80, kRotateAxis2},
    {kMainScreen, 25, 55, 83, 113, kRotateAxis3},
    {kMainScreen, 25, 55, 116, 146, kRotateAxis1},
    {kMainScreen, 5, 20, 50, 146, kSetAngle},
    {kMainScreen, 25, 55, 150, 180, kShiftUp},
    {kMainScreen, 25, 55, 182, 212, kShiftDown},
    {kMainScreen, 25, 55, 216, 246, kShiftRight},
    {kMainScreen, 25, 55, 249, 279, kShiftLeft},
    {kMainScreen, 5, 20, 149, 279, kSetCellRange},
    {kMainScreen, 25, 55, 282, 312, kZoomOut},
    {kMainScreen, 25, 55, 315, 345, kZoomIn},
    {kMainScreen, 25, 55, 348, 377, kStereoCloser},
    {kMainScreen, 25, 55, 380, 410, kStereoFarther},
    {kMainScreen, 5, 20, 348, 410, kStereoToggle},
    {kMainScreen, 25, 55, 414, 468, kPaperColour},
    {kMainScreen, 540, 640, 0, 16, kExit},
    {kMainScreen, 5, 20, 280, 345, kSetZoomFactor},
    {kMainScreen, 5, 20, 413, 468, kBoxToggle},
    {kMainScreen, 70, 120, 455, 468, kOpenCell},
    {kMainScreen, 125, 175, 455, 468, kOpenXyz},
    {kMainScreen, 74, 625, 55, 441, kPictureClick},
    {kMainScreen, 180, 256, 455, 469, kCommandPanel},
    {kMainScreen, 257, 327, 455, 469, kOptions},
    {kMainScreen, 332, 403, 455, 469, kMeasureAngle},
    {kMainScreen, 409, 479, 455, 469, kMeasureDistance},
    {kMainScreen, 485, 555, 455, 469, kBondsMenu},
    {kMainScreen, 561, 631, 455, 469, kPostScript},
};

// What the message field said (an atom's info, a measurement) was about the structure shown
// so far: a command that opens another one empties it first.
void ClearMessageField() {
  ShowStatusNote("");
}

void SetCellRange() {
  std::array<double, 3> low = ParseTriple(AskText("xmin ymin zmin [0 0 0]: ", "0 0 0", 255));
  std::array<double, 3> high = ParseTriple(AskText("xmax ymax zmax [1 1 1]: ", "1 1 1", 255));
  ModelState& model = Model();
  const CellRange range = CellRangeOf(low, high);
  ClearMessageField();
  // A block that cannot be made (more atoms than any structure has) leaves the one shown.
  if (!LoadOrKeep([&] {
        model.cellRange = range;
        return LoadSpaceGroup();
      })) {
    return;
  }
  KillBonds();
  ResetViewAndControls();  // the next regeneration takes the whole cell again
  model.atomTable.built = false;
  AddBondsOnOpen();
  Rebuild();
}

// A structure just opened from a cell file or a CIF: the bonds of the one before go, and it
// is drawn.
void ShowOpenedCell() {
  KillBonds();
  Model().xyzFileName.clear();  // the structure now comes from a cell file
  AddBondsOnOpen();
  Rebuild();
  ShowFileName(Model().cellFileName);
}

void OpenCell() {
  ClearMessageField();
  if (!OpenCellFile()) return;  // a failed open keeps the structure and its bonds
  ShowOpenedCell();
}

// A structure just imported from an XYZ file, drawn from a fresh view.
void ShowImportedXyz() {
  ModelState& model = Model();
  ShowFileName(model.xyzFileName);
  // The view reset empties the name; it is kept while the imported structure is shown, so
  // that the cell listing knows the structure has no asymmetric unit of its own.
  const std::string imported = model.xyzFileName;
  ResetViewAndControls();
  model.xyzFileName = imported;
  AddBondsOnOpen();
  Rebuild();
}

void OpenXyz() {
  std::string name = Model().xyzFileName;
  ClearMessageField();
  if (!ChooseFile("XYZ\\*.xyz", name)) return;  // nothing chosen, nothing read
  if (OpenXyzFile(name)) ShowImportedXyz();
}

// The name under which a dropped file is found in `folder` of the working directory: its
// own when it lies there, else that of a copy made there (never replacing another file) under
// the last component of its name, so that a name such as "..\..\X.CEL" stays in the folder.
// Nothing, after a message, when it cannot be read or copied.
std::optional<std::string> NameInFolder(const char* folder, const fs::path& file) {
  std::error_code ec;
  const std::string own = file.filename().string();
  if (IsPlainName(own) && fs::equivalent(file.parent_path(), ResolvePath(folder), ec)) return own;
  std::string text;
  if (!fs::is_regular_file(file, ec) || !ReadWholeFile(file, text)) {
    ShowProblem(file.filename().string() + ": file cannot be read!",
                file.string() + ": file cannot be read!");
    return std::nullopt;
  }
  const KeptFile kept = KeepUnderFreeName(folder, LastNameComponent(own), text);
  if (kept.outcome == KeptFile::Outcome::Written ||
      kept.outcome == KeptFile::Outcome::AlreadyThere) {
    return kept.name;
  }
  ShowProblem(std::string(folder) + "\\" + kept.name + " cannot be written!");
  return std::nullopt;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void ResetStructure() {
  ModelState& model = Model();
  ClearMessageField();
  if (model.cellFileName.empty() && !OpenCellFile()) return;
  if (!LoadOrKeep(LoadSpaceGroup)) return;
  ResetViewAndControls();
  model.atomTable.built = false;
  Rebuild();
}

void RenameClip() {
  ShellState& shell = Shell();
  shell.ClipTargetName = AskText("save CLIP.XYZ as [*.xyz]: ", "clip.xyz", 255);
  const std::string target = "XYZ\\" + shell.ClipTargetName + ".xyz";
  if (!StaysInFolder(shell.ClipTargetName)) {
    ShowProblem(target + ": not a file name");
    return;
  }
  if (!CopyTextFile("clip.xyz", target)) return;
  ShowDone();
  ShowSaved(target);
}

// The editor covers the structure window; what it covered comes back from the "e" bands.
// The loaded structure stays as it was.
void RunEditor() {
  UseStructureWindow();
  SaveScreenToFiles("e");
  Editor().lastSaved.clear();
  EditCellFile(Model().cellFileName, false);
  UseStructureWindow();
  LoadScreenFromFiles("e");
  DeleteScreenFiles("e");
  // The editor covered the message field: what it wrote is confirmed once it has closed.
  if (const std::string& saved = Editor().lastSaved; !saved.empty()) ShowSaved(saved);
}

void PickInPicture(int x, int y) {
  ShowAtomInfo(PickAtom(x, y));
}

// A decimal real as typed: sign, digits, point, exponent; nothing else, not even blanks.
double DecimalValue(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return 0;
  }
  if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string_view::npos) {
    return 0;
  }
  double value = 0;
  auto [end, ec] = ReadReal(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

void OpenDroppedFile(const std::string& path) {
  ClearMessageField();
  const fs::path file(path);
  const std::string type = LowerCase(file.extension().string());
  bool opened = false;
  if (type == ".cif") {
    opened = OpenCif(file, true);
    if (opened) ShowOpenedCell();
  } else if (type == ".cel") {
    const std::optional<std::string> name = NameInFolder("CELL", file);
    opened = name && OpenCellByName(*name);
    if (opened) ShowOpenedCell();
  } else if (type == ".xyz") {
    const std::optional<std::string> name = NameInFolder("XYZ", file);
    opened = name && OpenXyzFile(*name);
    if (opened) ShowImportedXyz();
  } else {
    const std::string why = ": not a cell file (.cel), CIF (.cif) or XYZ file (.xyz)!";
    ShowProblem(file.filename().string() + why, file.string() + why);
  }
  if (opened) Shell().InputLoaded = true;
}

bool RepeatsWhileHeld(CommandCode code) {
  return (code >= kRotateAxis2 && code <= kRotateAxis1) ||
         (code >= kShiftUp && code <= kShiftLeft) || code == kZoomOut || code == kZoomIn ||
         code == kStereoCloser || code == kStereoFarther || code == kStereoToggle ||
         code == kPaperColour || code == kBoxToggle;
}

ShellState& Shell() {
  return shellState;
}

void ResetShell() {
  shellState = ShellState{};
}

CommandCode MapClickToCommand(int kind, int x, int y) {
  if (kind == kMainScreen) UseWholeScreen();
  CommandCode code = kNoCommand;
  for (const Region& r : kRegions) {
    if ((r.kind == 0 || r.kind == kind) && x > r.x1 && x < r.x2 && y > r.y1 && y < r.y2) {
      code = r.code;
    }
  }
  if (kind == kPostScriptDialog) {
    if (const int row = PsDialogRowAt(x, y); row >= 0) code = static_cast<CommandCode>(row);
  }
  return code;
}

CommandCode CommandOfClick(const MouseResult& click) {
  if (click.x > 70 && click.buttons == kRightButton) return kCommandPanel;
  return MapClickToCommand(kMainScreen, click.x, click.y);
}

bool PassGate(CommandCode code) {
  ShellState& shell = Shell();
  if (!shell.InputLoaded && code != kOpenCell && code != kExit && code != kOpenXyz) {
    FlashMessage(kLoadFirstText);
    return false;
  }
  shell.InputLoaded = true;
  return true;
}

std::array<std::string, kPanelEntries> CommandPanelEntries(bool perspectiveOn) {
  return {"quit",
          "help",
          "reset",
          "editor",
          "cell info",
          "fit to window",
          perspectiveOn ? "no perspective" : "perspective",
          "persp. factor",
          "radius factor",
          "clip atoms",
          "rename clip.xyz",
          "connect A-B",
          "kill connections",
          "export picture",
          "auto bonds"};
}

CommandCode ShowCommandPanel() {
  UseStructureWindow();
  const auto entries = CommandPanelEntries(View().PerspectiveOn);
  HideMouse();
  SaveArea(73, Y(60), 250, Y(475), 2);
  for (int i = 0; i < kPanelEntries; ++i) {
    DrawPanel(85, Y(63 + 14 * i), 150, 14, 1, 7, 8);
    ShadowText(95, Y(67 + 14 * i), 3, entries[static_cast<size_t>(i)]);
  }
  Delay(1000);
  MoveMouse(160, 200);
  ShowMouse();
  MouseResult click = TakeClick();
  CommandCode result = kPanelOutside;
  if (click.buttons == kRightButton) {
    result = kPanelQuit;
  } else if (click.x > 85 && click.x < 235) {
    result = static_cast<CommandCode>(300 + (click.y - 50) / 14);
  }
  RestoreArea(73, Y(60), 2);
  return result;
}

void AddBondsOnOpen() {
  if (!Shell().AutoBondsOverride.value_or(CurrentSettings().AutoBondsOnOpen)) return;
  KillBonds();  // an imported XYZ file keeps the list otherwise: these bonds replace it
  BuildAtomTable();
  if (AddBondsByCovalentRadii() == kTooManyBonds) {
    ShowProblem("Too many bonds: none added!", TooManyBondsText(Model().atomTable.count));
  }
}

CellRange CellRangeOf(const std::array<double, 3>& low, std::array<double, 3> high) {
  if (high[0] == 0 && high[1] == 0 && high[2] == 0) high = {1, 1, 1};
  auto f = [](double v) { return static_cast<float>(std::clamp(v, -kRangeLimit, kRangeLimit)); };
  return {f(low[0]), f(high[0]), f(low[1]), f(high[1]), f(low[2]), f(high[2])};
}

std::array<double, 3> ParseTriple(std::string_view text) {
  std::string rest = std::string(text) + " ";
  std::array<double, 3> values{};
  for (double& value : values) {
    size_t start = rest.find_first_not_of(' ');
    rest.erase(0, start == std::string::npos ? rest.size() : start);
    size_t blank = rest.find(' ');
    value = DecimalValue(std::string_view(rest).substr(0, blank));
    rest.erase(0, blank == std::string::npos ? rest.size() : blank + 1);
  }
  return values;
}

PictureLabels PictureLabelsOfPage() {
  const PsOptions& o = CurrentPsOptions();
  return {o.PsLabelsOn, static_cast<double>(o.PsLabelSize)};
}

void RunCommand(CommandCode code, const MouseResult& click) {
  switch (code) {
    case kRotateAxis2:
      return Rotate(kRotateHorizontal, click.buttons);
    case kRotateAxis3:
      return Rotate(kRotateVertical, click.buttons);
    case kRotateAxis1:
      return Rotate(kRotateDepth, click.buttons);
    case kSetAngle:
      return SetAngle();
    case kShiftUp:
    case kShiftDown:
    case kShiftRight:
    case kShiftLeft:
      return Shift(code - kShiftUp + kShiftPictureUp);
    case kSetCellRange:
      return SetCellRange();
    case kZoomOut:
      return ZoomOut();
    case kZoomIn:
      return ZoomIn();
    case kStereoCloser:
      return StereoCloser();
    case kStereoFarther:
      return StereoFarther();
    case kStereoToggle:
      return ToggleStereo();
    case kPaperColour:
      return NextPaperColour();
    case kOpenCell:
      return OpenCell();
    case kOpenXyz:
      return OpenXyz();
    case kSetZoomFactor:
      return SetZoomFactor();
    case kBoxToggle:
      return ToggleBox();
    case kPictureClick:
      return PickInPicture(click.x, click.y);
    case kCommandPanel:
      return RunCommand(ShowCommandPanel(), click);
    case kHelp:
      return ShowHelp(kHelpFileName);
    case kReset:
      return ResetStructure();
    case kFitToWindow:
      return FitToWindow();
    case kPerspective:
      return TogglePerspective();
    case kRadiusFactor:
      AskRadiusFactor();
      return Rebuild();
    case kOptions:
      OptionsDialog();
      return Rebuild();
    case kPerspectiveFactor:
      AskPerspectiveFactor();
      return Rebuild();
    case kCellInfo:
      return ShowCellListing();
    case kRenameClip:
      return RenameClip();
    case kEditor:
      return RunEditor();
    case kPostScript:
      return PostScriptOptions();
    case kMeasureAngle:
      return MeasureAngle();
    case kMeasureDistance:
      return MeasureDistance();
    case kBondsMenu:
      return BondsMenu();
    case kClipAtoms:
      return ClipMode();
    case kConnectAtoms:
      ConnectAtoms();
      return Rebuild();
    case kKillConnections:
      KillConnections();
      return Rebuild();
    case kExportPicture:
      return ExportPictureDialog(PictureLabelsOfPage());
    case kAutoBonds:
      return AutoBonds();
    default:
      // No command here (0, the menu bar, panel rows without an entry) and the exit box (the
      // loop leaves).
      return;
  }
}

}  // namespace zire

// The main loop: settings and view, the fixed screen, the structure named on the command
// line, then click after click turned into commands until the exit box.
#include "shell/main_loop.h"

#include <cstdio>
#include <string>

#include "device/mouse.h"       // WaitForClick
#include "device/screenshot.h"  // WriteScreenPng
#include "model/cell.h"         // LoadCellFile
#include "model/model.h"        // CellFileName, the atom table's built flag
#include "model/spacegroup.h"   // LoadSpaceGroup
#include "settings/settings.h"  // WriteSettings
#include "shell/commands.h"     // CommandOfClick, PassGate, RunCommand
#include "shell/screen.h"       // DrawScreen, ShowFileName
#include "shell/startup.h"      // CellFileNameFor, CifPathFor
#include "ui/file_chooser.h"    // OpenCifFile
#include "view/view.h"          // InitView, Redraw

namespace zire {

namespace {

// The cell file named on the command line: its name in the status strip, then the load,
// the generation of the cell and the first picture. A CIF file is converted first; one that
// cannot be used leaves nothing open (a rendering run ends on its failure).
void OpenCommandLineFile(const std::string& argument, bool rendering) {
  ModelState& model = Model();
  if (std::optional<std::filesystem::path> cif = CifPathFor(argument)) {
    if (!OpenCifFile(*cif, !rendering)) return;
    Shell().InputLoaded = true;
    ShowFileName(model.cellFileName);
    Redraw(9, 0, 0);
    return;
  }
  model.cellFileName = CellFileNameFor(argument);
  model.atomTable.built = false;
  Shell().InputLoaded = true;
  ShowFileName(model.cellFileName);
  LoadCellFile();
  LoadSpaceGroup();
  Redraw(9, 0, 0);
}

int RenderScreen(const std::string& file) {
  std::string error;
  if (!WriteScreenPng(file, &error)) {
    std::fprintf(stderr, "zire: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> MainLoop(const CommandLine& line) {
  InitView();
  DrawScreen();
  if (!line.cellFile.empty()) OpenCommandLineFile(line.cellFile, !line.render.empty());
  if (!line.render.empty()) return RenderScreen(line.render);
  for (;;) {
    MouseResult click = WaitForClick();
    CommandCode code = CommandOfClick(click);
    if (!PassGate(code)) continue;
    if (code == kExit) {
      WriteSettings();
      return std::nullopt;
    }
    RunCommand(code, click);
  }
}

}  // namespace zire

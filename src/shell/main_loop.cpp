// The main loop. The screen shows the title and the picture frame; clicks mark where they
// land until the commands of the program take over the picture.
#include "shell/main_loop.h"

#include <cstdio>
#include <string>

#include "device/graphics.h"
#include "device/mouse.h"
#include "device/screenshot.h"
#include "model/cell.h"
#include "model/model.h"
#include "model/spacegroup.h"
#include "shell/startup.h"
#include "ui/panels.h"

namespace zire {

namespace {

void DrawStartScreen() {
  HideMouse();
  ClearDevice();
  SetFillStyle(1, 1);
  Bar(0, 0, 639, 24);
  ShadowText(320 - TextWidth("- ZIRE -") / 2, 8, 14, "- ZIRE -");
  SetFillStyle(1, 8);
  Bar(0, 25, 639, 45);
  SetColor(7);
  SetLineStyle(SolidLn, 0, NormWidth);
  Rectangle(75, 55, 626, 443);
  ShowMouse();
}

// The cell file named on the command line: its name in the status strip, then the load
// and the generation of the cell.
void OpenCommandLineFile(const std::string& argument) {
  ModelState& model = Model();
  model.cellFileName = CellFileNameFor(argument);
  model.atomTable.built = false;
  ShadowText(70, 32, 7, "file: " + model.cellFileName);
  LoadCellFile();
  LoadSpaceGroup();
}

}  // namespace

std::optional<int> MainLoop(const CommandLine& line) {
  DrawStartScreen();
  if (!line.cellFile.empty()) OpenCommandLineFile(line.cellFile);
  if (!line.render.empty()) {
    std::string error;
    if (!WriteScreenPng(line.render, &error)) {
      std::fprintf(stderr, "zire: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  for (;;) {
    MouseResult click = WaitForClick();
    if (click.buttons & 1) {
      HideMouse();
      SetFillStyle(1, 15);
      Bar(click.x - 2, click.y - 2, click.x + 2, click.y + 2);
      ShowMouse();
    }
  }
}

}  // namespace zire

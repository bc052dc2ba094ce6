// The main loop. The screen shows the title and the picture frame; clicks mark where they
// land until the commands of the program take over the picture.
#include "shell/main_loop.h"

#include <cstdio>
#include <string>

#include "device/graphics.h"
#include "device/mouse.h"
#include "device/screenshot.h"
#include "shell/startup.h"

namespace zire {

namespace {

void ShadowText(int x, int y, int color, const std::string& text) {
  SetColor(0);
  OutTextXY(x + 1, y + 1, text);
  SetColor(color);
  OutTextXY(x, y, text);
}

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

}  // namespace

std::optional<int> MainLoop(const CommandLine& line) {
  DrawStartScreen();
  if (!line.cellFile.empty()) {
    std::string name = CellFileNameFor(line.cellFile);
    ShadowText(70, 32, 7, "file: " + name);
  }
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

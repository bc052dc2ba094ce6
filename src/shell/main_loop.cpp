// The main loop: settings and view, the fixed screen, the structure named on the command
// line, then click after click turned into commands until the exit box.
#include "shell/main_loop.h"

#include <cstdio>
#include <string>

#include "device/failure.h"         // Failure
#include "device/mouse.h"           // WaitForClickOrFile
#include "device/screenshot.h"      // WriteScreenPng
#include "model/model.h"            // CellFileName
#include "options/settings_file.h"  // WriteSettings
#include "render/redraw.h"          // Redraw, kRebuild
#include "shell/commands.h"         // CommandOfClick, PassGate, RunCommand, Shell
#include "shell/info.h"             // StructureInfoJson
#include "shell/open.h"             // OpenCif, OpenCellByName, ReportFailure
#include "shell/screen.h"           // DrawScreen, ShowFileName
#include "shell/startup.h"          // CellFileNameFor, CifPathFor
#include "shell/view_commands.h"    // InitView
#include "ui/message.h"             // ProblemShown

namespace zire {

namespace {

// The cell file named on the command line: the load, the generation of the cell, its name in
// the status strip and the first picture. A CIF is converted first (a one-shot command keeps
// its cell file in memory). A file that cannot be used is reported and leaves nothing open.
bool OpenCommandLineFile(const std::string& argument, bool rendering) {
  const std::optional<std::filesystem::path> cif = CifPathFor(argument);
  const bool opened = cif ? OpenCif(*cif, !rendering) : OpenCellByName(CellFileNameFor(argument));
  if (!opened) return false;
  Shell().InputLoaded = true;
  ShowFileName(Model().cellFileName);
  Redraw(kRebuild);
  return true;
}

int RenderScreen(const std::string& file) {
  std::string error;
  if (!WriteScreenPng(file, &error)) {
    std::fprintf(stderr, "zire: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// A refused structure gives no picture; one drawn with a problem (a report that could not be
// written, an element without a weight) gives its picture and status 1.
int RenderRun(const CommandLine& line) {
  if (!line.cellFile.empty() && !OpenCommandLineFile(line.cellFile, true)) return 1;
  const int status = RenderScreen(line.render);
  return status != 0 ? status : ProblemShown() ? 1 : 0;
}

// The facts of the structure as one JSON object on standard output; a refused structure gives
// nothing there, its message on standard error and status 1.
int InfoRun(const CommandLine& line) {
  if (!OpenCommandLineFile(line.cellFile, true)) return 1;
  std::fputs(StructureInfoJson().c_str(), stdout);
  return ProblemShown() ? 1 : 0;
}

}  // namespace

std::optional<int> MainLoop(const CommandLine& line) {
  InitView();
  DrawScreen();
  if (line.range) {
    const std::array<double, 6>& r = *line.range;
    Model().cellRange = CellRangeOf({r[0], r[1], r[2]}, {r[3], r[4], r[5]});
  }
  if (!line.render.empty()) return RenderRun(line);
  if (line.info) return InfoRun(line);
  if (!line.cellFile.empty()) OpenCommandLineFile(line.cellFile, false);
  for (;;) {
    std::optional<std::string> arrived;
    MouseResult click = WaitForClickOrFile(arrived);
    if (arrived) {
      try {
        OpenArrivedFile(*arrived);
      } catch (const Failure& failure) {
        ReportFailure(failure);
      }
      continue;
    }
    CommandCode code = CommandOfClick(click);
    if (!PassGate(code)) continue;
    if (code == kExit) {
      WriteSettings();
      return std::nullopt;
    }
    // Loads put the structure back themselves; whatever else a file refuses is shown, and the
    // session goes on.
    try {
      RunCommand(code, click);
    } catch (const Failure& failure) {
      ReportFailure(failure);
    }
  }
}

}  // namespace zire

// The main loop: settings and view, the fixed screen, the structure named on the command
// line, then click after click turned into commands until the exit box.
#include "shell/main_loop.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>  // std::bad_alloc
#include <string>

#include "device/mouse.h"           // WaitForInput
#include "device/screenshot.h"      // WriteScreenPng
#include "export/export.h"          // ExportPicture
#include "model/bond_lists.h"       // ResetBonds
#include "model/model.h"            // CellFileName, ResetModel
#include "options/settings_file.h"  // WriteSettings
#include "render/redraw.h"          // Redraw, kRebuild
#include "shell/commands.h"         // Shell, PictureLabelsOfPage, AddBondsOnOpen
#include "shell/info.h"             // StructureInfoJson
#include "shell/main_input.h"       // DoMainInput
#include "shell/open.h"             // OpenCif, OpenCellByName, ReportFailure, TooLargeForMemory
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
  AddBondsOnOpen();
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

// The picture of the structure as PNG, SVG or PDF; a refused structure gives no file.
int ExportRun(const CommandLine& line) {
  if (!OpenCommandLineFile(line.cellFile, true)) return 1;
  std::string error;
  if (!ExportPicture(line.exportFile, line.exportSize, PictureLabelsOfPage(), &error)) {
    std::fprintf(stderr, "zire: %s\n", error.c_str());
    return 1;
  }
  return ProblemShown() ? 1 : 0;
}

// The facts of the structure as one JSON object on standard output; a refused structure gives
// nothing there, its message on standard error and status 1, as does one loaded with a problem
// (an element without a weight: the facts would not be the structure's) and an output that
// cannot take the object (a full disk, a closed pipe).
int InfoRun(const CommandLine& line) {
  if (!OpenCommandLineFile(line.cellFile, true) || ProblemShown()) return 1;
  std::fputs(StructureInfoJson().c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zire: the facts cannot be written to standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return ProblemShown() ? 1 : 0;
}

// A command that runs out of memory outside a load (the first picture of a structure just
// opened, its bonds) leaves a structure that cannot be shown: it is taken away with the
// message, as at start-up, and the program goes on.
template <class Command>
bool WithinMemory(Command command) {
  try {
    return command();
  } catch (const std::bad_alloc&) {
    const std::string file = ModelFileName();
    ResetModel();
    ResetBonds();
    Shell().InputLoaded = false;
    DrawScreen();
    ReportFailure(TooLargeForMemory(file));
    return true;
  }
}

}  // namespace

std::optional<int> MainLoop(const CommandLine& line) {
  InitView();
  Shell().AutoBondsOverride = line.autoBonds;
  DrawScreen();
  if (line.range) {
    const std::array<double, 6>& r = *line.range;
    Model().cellRange = CellRangeOf({r[0], r[1], r[2]}, {r[3], r[4], r[5]});
  }
  if (!line.render.empty()) return RenderRun(line);
  if (line.info) return InfoRun(line);
  if (!line.exportFile.empty()) return ExportRun(line);
  if (!line.cellFile.empty()) {
    WithinMemory([&] { return OpenCommandLineFile(line.cellFile, false); });
  }
  while (WithinMemory([] { return DoMainInput(WaitForInput()); })) {
  }
  WriteSettings();
  return std::nullopt;
}

}  // namespace zire

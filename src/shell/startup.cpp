// Start-up and shutdown: working directory, backend, mouse before graphics, the main loop,
// and the farewell with the fade to black.
#include "shell/startup.h"

#include <unistd.h>

#include <cstdio>
#include <new>  // std::bad_alloc
#include <optional>

#include "device/backend.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/headless/script.h"  // StartHeadless: the script backend
#include "device/input.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "device/startup.h"
#include "model/cif.h"
#include "shell/main_loop.h"
#include "shell/open.h"   // ReportFailure
#include "shell/state.h"  // ResetState
#include "ui/message.h"   // ProblemShown

namespace zire {

namespace {

// The bundled data folder: beside the installed program, else the source tree's.
fs::path BundledData() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      if (fs::exists(dir / "data" / "system", ec)) return dir / "data";
    }
  }
  return ZIRE_DATA_DIR;
}

void PrepareWorkDir(const std::string& workdir) {
  SetWorkDir(workdir.empty() ? fs::path(".") : fs::path(workdir));
  std::error_code ec;
  if (!fs::exists(ResolvePath("system\\zq.sgr"), ec)) SetupWorkDir(BundledData(), "system/zq.sgr");
}

bool StartBackend(const CommandLine& line, WindowStarter startWindow) {
  std::string error;
  bool started =
      line.headless ? StartHeadless(line.script, &error) : startWindow(line.scale, &error);
  if (!started) {
    std::fprintf(stderr, "zire: %s\n", error.c_str());
    if (!line.headless) {
      std::fprintf(stderr,
                   "zire: no window can be opened here; render headless instead:\n"
                   "  zire --render OUT.png CELLFILE\n"
                   "  zire --headless --script FILE [CELLFILE]\n");
    }
  }
  return started;
}

void Shutdown(bool windowClosed) {
  if (!windowClosed) {
    try {
      OpenMessage("Thank you for using ZIRE.  Goodbye!");
      FadeOut();
      CloseMessage();
    } catch (const InputClosed&) {
      // the window was closed during the fade: nothing more to show
    }
  }
  CloseGraph();
}

}  // namespace

std::string UpperCaseName(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string CellFileNameFor(std::string_view argument) {
  std::string name = UpperCaseName(argument);
  if (name.find('.') == std::string::npos) name += ".CEL";
  return name;
}

std::optional<fs::path> CifPathFor(std::string_view argument) {
  if (!IsCifName(argument)) return std::nullopt;
  const fs::path given{std::string(argument)};
  if (given.has_parent_path()) return given;
  fs::path inCellFolder = ResolvePath("CELL\\" + std::string(argument));
  std::error_code ec;
  if (!fs::exists(inCellFolder, ec) && fs::exists(given, ec)) return given;
  return inCellFolder;
}

void FadeStep() {
  for (int reg = 1; reg <= 255; ++reg) {
    DacColor c = ReadDacRegister(reg);
    auto down = [](uint8_t v) { return static_cast<uint8_t>(v > 0 ? v - 1 : 0); };
    WriteDacRegister(reg, {down(c.r), down(c.g), down(c.b)});
  }
}

void FadeOut() {
  for (int pass = 0; pass < 64; ++pass) {
    WaitRetrace();
    FadeStep();
  }
  WaitRetrace();
}

// A rendering run (and an --info run) has no input at all: it loads, draws, writes the picture
// (or the facts) and ends, and a refusal is reported on standard error with status 1.
static int RenderOne(const CommandLine& line) {
  InitMouse();
  StartGraphics();
  try {
    return MainLoop(line).value_or(0);
  } catch (const Failure& failure) {
    ReportFailure(failure);
  } catch (const InputClosed&) {
    std::fprintf(stderr, "zire: the structure needs input to be shown\n");
  } catch (const std::bad_alloc&) {  // the first picture, after the load
    ReportFailure(TooLargeForMemory(ModelFileName()));
  }
  return 1;
}

// --render DIR/ FILE...: each file drawn from a fresh state into DIR/STEM.png, as a run of its
// own would draw it; one that fails is reported and the others still render.
static int RenderBatch(const CommandLine& line) {
  std::error_code ec;
  fs::create_directories(line.render, ec);
  int status = 0;
  for (const std::string& file : line.files) {
    ResetState();
    CommandLine one = line;
    one.cellFile = file;
    one.render = (fs::path(line.render) / fs::path(file).stem()).string() + ".png";
    if (RenderOne(one) != 0) status = 1;
  }
  return status;
}

static int RenderProgram(const CommandLine& line) {
  PrepareWorkDir(line.workdir);
  if (line.RendersBatch()) return RenderBatch(line);
  return RenderOne(line);
}

int RunProgram(const CommandLine& line, WindowStarter startWindow) {
  ResetState();
  if (!line.render.empty() || line.info || !line.exportFile.empty()) return RenderProgram(line);
  if (!StartBackend(line, startWindow)) return 1;
  PrepareWorkDir(line.workdir);
  InitMouse();  // the mouse before the graphics
  StartGraphics();
  bool windowClosed = false;
  try {
    if (std::optional<int> status = MainLoop(line)) {
      CloseGraph();
      return *status;
    }
  } catch (const InputClosed&) {
    windowClosed = ActiveBackend().kind == BackendKind::Window;
  } catch (const Failure& failure) {  // outside any command: the program cannot start
    try {
      ReportFailure(failure);
    } catch (const InputClosed&) {
    }
    CloseGraph();
    return 1;
  }
  // A headless session in which a file was refused, or whose script had a line it could not
  // do, did not do all it was asked.
  const bool failed = ProblemShown() || Input().failed;
  Shutdown(windowClosed);
  return failed ? 1 : 0;
}

}  // namespace zire

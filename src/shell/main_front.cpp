// The program's front: a statically linked entry that does the one-shot runs itself and hands
// every other run to the session program beside it (zire-session), which loads the window
// backend and the picture painter as modules.
//
// A picture (--render) or the facts of a structure (--info) need no module, and a static
// program starts without the dynamic loader: no libraries to map, no symbols to bind. A window
// session, a script of clicks and an --export go to zire-session through exec, with the same
// arguments and the same process. It links the browser build's stand-in for the painter
// module (export/web/painter_absent.cpp), so that the static link needs no dlopen.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

// The runs the front does itself: they load, draw and write, and never open a window or
// export a picture.
bool RunsHere(const zire::CommandLine& line) {
  return !line.render.empty() || line.info;
}

bool NoWindow(int, std::string* error) {
  if (error) *error = "this run opens no window";
  return false;
}

// Replaces this process with zire-session beside it, given the same arguments; returns only
// when that fails, with the status of the failure. Where the program's own file cannot be
// found, nothing is started: a bare "zire-session" would be looked for in the current folder.
int HandOff(char** argv) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !program.is_absolute()) {
    std::fprintf(stderr, "zire: cannot find the program's folder to start zire-session: %s\n",
                 ec ? ec.message().c_str() : program.c_str());
    return 1;
  }
  const std::filesystem::path session = program.parent_path() / "zire-session";
  execv(session.c_str(), argv);
  std::fprintf(stderr, "zire: cannot start %s: %s\n", session.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto line = zire::CommandLineOfProgram(argc, argv);
  if (!line) return 2;
  if (!RunsHere(*line)) return HandOff(argv);
  const int status = zire::RunProgram(*line, NoWindow);
  // Every file of the run is written and closed, and the facts flushed and checked: what is
  // left to do at exit is freeing memory that the system takes back anyway.
  std::fflush(nullptr);
  std::_Exit(status);
}

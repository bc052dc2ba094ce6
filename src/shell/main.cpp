// Program entry of the full program: parse the command line and run, with the window backend
// at hand: a module beside the program (libzire_window.so), loaded only when a window is asked
// for, so that a headless run loads neither it nor SDL2. In the plain build this is
// zire-session, which the static front (main_front.cpp) hands its windows, scripts and exports.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

bool StartWindowAt(int scale, std::string* error) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path module = program.parent_path() / "libzire_window.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error) *error = std::string("cannot open a window: ") + dlerror();
    return false;
  }
  using Start = bool (*)(int, std::string*);
  auto start = reinterpret_cast<Start>(dlsym(handle, "ZireStartWindow"));
  if (start == nullptr) {
    if (error) *error = std::string("cannot open a window: ") + dlerror();
    return false;
  }
  return start(scale, error);
}

}  // namespace

int main(int argc, char** argv) {
  const auto line = zire::CommandLineOfProgram(argc, argv);
  if (!line) return 2;
  return zire::RunProgram(*line, StartWindowAt);
}

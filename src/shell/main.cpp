// Program entry: parse the command line and run, with the window backend at hand.
#include <cstdio>
#include <string>
#include <vector>

#include "device/sdl/window.h"  // StartWindow
#include "shell/command_line.h"
#include "shell/startup.h"

namespace {

bool StartWindowAt(int scale, std::string* error) {
  return zire::StartWindow(zire::WindowOptions{scale}, error);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto line = zire::ParseCommandLine(args, &error);
  if (!line) {
    std::fprintf(stderr, "zire: %s\n%s", error.c_str(), zire::UsageText());
    return 2;
  }
  return zire::RunProgram(*line, StartWindowAt);
}

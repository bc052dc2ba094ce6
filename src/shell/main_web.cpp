// Program entry in the browser: the page passes the command line (the work folder, the file to
// open) and, with "--play FILE" first, a script of the headless format to play as the input
// before the user's. The browser backend shows the screen.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device/web/web.h"  // StartWeb: the browser backend
#include "shell/command_line.h"
#include "shell/startup.h"

// The page learns that the program has ended, and with which status.
EM_JS(void, zire_web_ended, (int status), { Module.zireEnded(status); });

namespace {

std::string scriptPath;  // the script to play, empty for none

bool StartWebAt(int, std::string* error) {
  return zire::StartWeb({.scriptPath = scriptPath}, error);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--play") {
    scriptPath = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  std::string error;
  const auto line = zire::ParseCommandLine(args, &error);
  int status = 2;
  if (!line) {
    std::fprintf(stderr, "zire: %s\n", error.c_str());
  } else {
    status = zire::RunProgram(*line, StartWebAt);
  }
  zire_web_ended(status);
  return status;
}

// The command line: options, and the one cell file it may name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "export/export.h"  // PictureSize

namespace zire {

struct CommandLine {
  bool headless = false;
  std::string script;              // --script FILE: headless input
  std::string render;              // --render OUT.png: load, draw, write the screen, end
  std::string exportFile;          // --export OUT: load, draw, write the picture as PNG, SVG or PDF
  PictureSize exportSize;          // --size WxH of --export
  bool info = false;               // --info FILE: load, print the structure's facts as JSON, end
  int scale = 2;                   // --scale N: window pixels per screen pixel
  std::string workdir;             // --workdir DIR
  std::string cellFile;            // the first argument that is not an option
  std::vector<std::string> files;  // every argument that is not an option
  // --render DIR/ FILE...: a folder (the name ends in "/") takes a picture of each file.
  bool RendersBatch() const { return !render.empty() && render.back() == '/'; }
  // --range XMIN YMIN ZMIN XMAX YMAX ZMAX: the block of cells of the structure the command
  // line opens, as the cell-range prompts take it.
  std::optional<std::array<double, 6>> range;
  // --bonds auto|off: whether a structure opened in this run gets its bonds by covalent radii
  // at once; without it the setting "bonds on open" decides.
  std::optional<bool> autoBonds;
};

// The options of `args` (without the program name); nullopt with `error` set on a bad one.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);
const char* UsageText();
// The command line of the program's entry (argv[1..argc-1]); nullopt after the error and the
// usage are written to standard error.
std::optional<CommandLine> CommandLineOfProgram(int argc, char** argv);

}  // namespace zire

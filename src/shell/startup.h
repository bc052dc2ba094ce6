// Start-up and shutdown of the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/command_line.h"

namespace zire {

// A copy of `text` with a..z turned into A..Z and every other character unchanged.
std::string UpperCaseName(std::string_view text);
// The cell file name for a command-line argument: upper-cased, ".CEL" added when the name
// has no "." anywhere.
std::string CellFileNameFor(std::string_view argument);

// The CIF file a command-line argument names, when it ends in ".cif" (any case): a plain name
// is looked for in CELL\ first, then in the current folder; a name with a folder is a path.
std::optional<std::filesystem::path> CifPathFor(std::string_view argument);

void FadeStep();  // one pass: every DAC register 1..255 one step darker
void FadeOut();   // 64 passes, one per display refresh

// Opens the window backend at a scale; false with a reason when no window can be opened.
// The program's entry passes it in: it loads the window backend's module by name, so no code
// of the shell names the backend.
using WindowStarter = bool (*)(int scale, std::string* error);

// Runs the whole program on a parsed command line; returns the exit status.
int RunProgram(const CommandLine& line, WindowStarter startWindow);

}  // namespace zire

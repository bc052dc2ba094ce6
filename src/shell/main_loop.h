// The main loop: opens the structure named on the command line, then turns clicks into
// commands until input ends.
#pragma once

#include <optional>

#include "shell/command_line.h"

namespace zire {

// Returns an exit status when the program is to end at once without the farewell (a
// rendering run); otherwise runs until input ends (InputClosed).
std::optional<int> MainLoop(const CommandLine& line);

}  // namespace zire

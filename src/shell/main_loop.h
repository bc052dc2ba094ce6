// The main loop: reads the settings, draws the fixed screen, opens the structure named on the
// command line, then turns clicks into commands until the exit box.
#pragma once

#include <optional>

#include "shell/command_line.h"

namespace zire {

// A rendering run (--render) returns its exit status once the picture is written. Otherwise
// the loop runs until the exit box, writes the settings and returns nothing, so that the
// program ends with the farewell; input that ends (InputClosed) ends it as well.
std::optional<int> MainLoop(const CommandLine& line);

}  // namespace zire

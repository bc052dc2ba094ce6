// Start-up and shutdown of the two backends behind the device layer.
#pragma once

#include <filesystem>
#include <string>

namespace zire {

struct WindowOptions {
  int scale = 2;
};

// The window backend (SDL2). Returns false with a reason when no window can be opened.
bool StartWindow(const WindowOptions& options, std::string* error);
void StopWindow();

// The headless backend: input from a script file (empty path: no input at all).
bool StartHeadless(const std::filesystem::path& script, std::string* error);
void StopHeadless();

}  // namespace zire

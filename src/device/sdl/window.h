// The window backend: SDL2 window showing the framebuffer scaled by an integer.
#pragma once

#include <string>

namespace zire {

struct WindowOptions {
  int scale = 2;
};

// Starts the window backend. False with a reason when no window can be opened.
bool StartWindow(const WindowOptions& options, std::string* error);
void StopWindow();

}  // namespace zire

namespace zire::window {

void Pump(bool waiting);  // events into Input(); present when the screen changed
void Present();
void Delay(int ms);    // keeps the window alive while the time passes
void Retrace();        // waits for the next display refresh
void CursorChanged();  // cursor visibility, warp and confinement follow Input()
void SetTitle(const char* text);

}  // namespace zire::window

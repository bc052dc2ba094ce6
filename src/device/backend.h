// The one interface between the device layer and what shows the screen and gives input: a
// small struct of functions that a backend fills when it starts (the window backend in
// device/sdl/, the script backend in device/headless/). The device core calls only these;
// the shell chooses the backend at start-up.
#pragma once

#include <cstdint>

namespace zire {

enum class BackendKind { None, Window, Headless };

struct Backend {
  BackendKind kind = BackendKind::None;
  // Takes pending events into Input(). `waiting`: the caller found nothing to do and will
  // poll again, so the backend may block briefly instead of spinning.
  void (*pump)(bool waiting) = nullptr;
  void (*present)() = nullptr;                // shows the screen when it changed
  void (*delay)(int ms) = nullptr;            // lets the time pass (input keeps flowing)
  void (*retrace)() = nullptr;                // waits for the next display refresh
  void (*cursorChanged)() = nullptr;          // hide counter, position or limits changed
  void (*title)(const char* text) = nullptr;  // the window's title (the open file's name)
  int64_t (*clockMs)() = nullptr;             // milliseconds since start-up; null: the steady clock
  void (*stop)() = nullptr;                   // closes what the backend opened
};

// The backend from now on (the previous one is not stopped: see CloseGraph).
void AttachBackend(const Backend& backend);
// No backend: no input will ever arrive.
void DetachBackend();
const Backend& ActiveBackend();

}  // namespace zire

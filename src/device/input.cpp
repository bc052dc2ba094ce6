// Input state and the dispatch to the active backend.
#include "device/input.h"

#include <algorithm>

#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/sdl/window.h"

namespace zire {

namespace {
InputState inputState;
}

InputState& Input() {
  return inputState;
}

void ResetInput() {
  Backend keep = inputState.backend;
  inputState = InputState{};
  inputState.backend = keep;
}

void PumpInput(bool waiting) {
  switch (inputState.backend) {
    case Backend::Window:
      window::Pump(waiting);
      break;
    case Backend::Headless:
      headless::Pump(waiting);
      break;
    case Backend::None:
      if (waiting) throw InputClosed{};  // nothing will ever arrive
      break;
  }
}

void PresentScreen() {
  if (inputState.backend == Backend::Window) window::Present();
}

void BackendDelay(int ms) {
  switch (inputState.backend) {
    case Backend::Window:
      window::Delay(ms);
      break;
    case Backend::Headless:
      headless::Delay(ms);
      break;
    case Backend::None:
      break;
  }
}

void BackendRetrace() {
  if (inputState.backend == Backend::Window) window::Retrace();
}

void BackendCursorChanged() {
  if (inputState.backend == Backend::Window) window::CursorChanged();
}

void PointerMoved(int x, int y) {
  inputState.x = std::clamp(x, inputState.xmin, inputState.xmax);
  inputState.y = std::clamp(y, inputState.ymin, inputState.ymax);
}

void ButtonDown(int button) {
  if (button < kLeftIndex || button > kMiddleIndex) return;
  inputState.buttons |= 1 << button;
  if (button == kLeftIndex) {
    ++inputState.leftPresses;
    inputState.pressX = inputState.x;
    inputState.pressY = inputState.y;
  }
}

void ButtonUp(int button) {
  if (button < kLeftIndex || button > kMiddleIndex) return;
  inputState.buttons &= ~(1 << button);
}

void KeyTyped(uint8_t key) {
  inputState.keys.push_back(key);
}

}  // namespace zire

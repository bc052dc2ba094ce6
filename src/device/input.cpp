// Input state and the calls into the active backend.
#include "device/input.h"

#include <algorithm>

#include "device/backend.h"

namespace zire {

namespace {
InputState inputState;
Backend activeBackend;
}  // namespace

InputState& Input() {
  return inputState;
}

void ResetInput() {
  inputState = InputState{};
}

void AttachBackend(const Backend& backend) {
  activeBackend = backend;
}

void DetachBackend() {
  activeBackend = Backend{};
}

const Backend& ActiveBackend() {
  return activeBackend;
}

void PumpInput(bool waiting) {
  if (activeBackend.pump) {
    activeBackend.pump(waiting);
  } else if (waiting) {
    throw InputClosed{};  // nothing will ever arrive
  }
}

void PresentScreen() {
  if (activeBackend.present) activeBackend.present();
}

void BackendDelay(int ms) {
  if (activeBackend.delay) activeBackend.delay(ms);
}

void BackendRetrace() {
  if (activeBackend.retrace) activeBackend.retrace();
}

void BackendCursorChanged() {
  if (activeBackend.cursorChanged) activeBackend.cursorChanged();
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

void FileArrived(const std::string& path) {
  inputState.arrivedFiles.push_back(path);
}

}  // namespace zire

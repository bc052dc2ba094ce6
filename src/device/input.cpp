// Input state and the calls into the active backend.
#include "device/input.h"

#include <algorithm>
#include <cstdlib>  // std::abs
#include <utility>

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

void BackendTitle(const std::string& title) {
  if (activeBackend.title) activeBackend.title(title.c_str());
}

void PointerMoved(int x, int y) {
  inputState.x = std::clamp(x, inputState.xmin, inputState.xmax);
  inputState.y = std::clamp(y, inputState.ymin, inputState.ymax);
  if (inputState.buttons != 0) {
    inputState.travel = std::max({inputState.travel, std::abs(inputState.x - inputState.pressX),
                                  std::abs(inputState.y - inputState.pressY)});
  }
}

void ButtonDown(int button) {
  if (button < kLeftIndex || button > kMiddleIndex) return;
  const int bit = 1 << button;
  inputState.buttons |= bit;
  inputState.pressed |= bit;
  inputState.taken &= ~bit;  // a new press of its own
  inputState.pressX = inputState.x;
  inputState.pressY = inputState.y;
  inputState.travel = 0;
  if (button == kLeftIndex) ++inputState.leftPresses;
}

void ButtonUp(int button) {
  if (button < kLeftIndex || button > kMiddleIndex) return;
  inputState.buttons &= ~(1 << button);
  inputState.taken &= ~(1 << button);
  inputState.releaseX = inputState.x;
  inputState.releaseY = inputState.y;
}

void KeyTyped(int key) {
  inputState.keys.push_back(key);
}

void WheelTurned(int notches) {
  // Added up without overflow: no zoom has more steps than a few hundred notches.
  constexpr int kMostNotches = 1'000'000;
  inputState.wheel = std::clamp(inputState.wheel + std::clamp(notches, -kMostNotches, kMostNotches),
                                -kMostNotches, kMostNotches);
}

void FileDropped(std::string path) {
  inputState.droppedFiles.push_back(std::move(path));
}

}  // namespace zire

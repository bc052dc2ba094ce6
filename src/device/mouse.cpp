// Mouse (see mouse.h): the operations of the pointer over the device input state.
#include "device/mouse.h"

#include "device/backend.h"
#include "device/input.h"
#include "device/keyboard.h"

namespace zire {

namespace {

// A scripted click is reported by one GetPress and goes up at the next one, so that a click
// is a single press that every following wait sees released.
void ReleaseSeenClick() {
  InputState& in = Input();
  if (in.click == InputState::Click::Seen) {
    in.click = InputState::Click::None;
    in.buttons = 0;
  }
}

}  // namespace

void InitMouse() {
  InputState& in = Input();
  in.mousePresent = ActiveBackend().kind != BackendKind::None;
  in.hideCounter = -1;
  FreeMouse();
}

bool MousePresent() {
  return Input().mousePresent;
}

void ShowMouse() {
  InputState& in = Input();
  if (!in.mousePresent || in.hideCounter >= 0) return;
  ++in.hideCounter;
  if (in.hideCounter == 0) BackendCursorChanged();
}

void HideMouse() {
  InputState& in = Input();
  if (!in.mousePresent) return;
  if (in.hideCounter-- == 0) BackendCursorChanged();
}

int MouseHideCounter() {
  return Input().hideCounter;
}

MouseResult GetMouse() {
  if (!MousePresent()) return {};
  PumpInput(false);
  const InputState& in = Input();
  return {in.x, in.y, in.buttons};
}

void MoveMouse(int x, int y) {
  if (!MousePresent()) return;
  PointerMoved(x, y);
  BackendCursorChanged();
}

PressInfo GetPress() {
  InputState& in = Input();
  ReleaseSeenClick();
  // A key left waiting does not stop the pointer from being polled: a wait for a click must
  // still see clicks (and a closed window) while a key sits in the queue.
  if (in.click == InputState::Click::None) PumpInput(true);
  if (!MousePresent()) return {};
  PressInfo info{in.buttons, in.leftPresses, in.pressX, in.pressY};
  in.leftPresses = 0;
  if (in.click == InputState::Click::Delivered) in.click = InputState::Click::Seen;
  return info;
}

void LimitMouse(int xmin, int xmax, int ymin, int ymax) {
  if (!MousePresent()) return;
  InputState& in = Input();
  auto clampTo = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  in.xmin = clampTo(xmin < xmax ? xmin : xmax, 639);
  in.xmax = clampTo(xmin < xmax ? xmax : xmin, 639);
  in.ymin = clampTo(ymin < ymax ? ymin : ymax, 479);
  in.ymax = clampTo(ymin < ymax ? ymax : ymin, 479);
  PointerMoved(in.x, in.y);
  BackendCursorChanged();
}

void FreeMouse() {
  LimitMouse(0, 639, 0, 479);
}

MouseResult WaitForClick() {
  int state = 0;
  while ((state = GetPress().state) == 0) {
  }
  MouseResult at = GetMouse();
  return {at.x, at.y, state};
}

MouseResult WaitForClickOrFile(std::optional<std::string>& file) {
  InputState& in = Input();
  int state = 0;
  while ((state = GetPress().state) == 0) {
    if (!in.arrivedFiles.empty()) {
      file = in.arrivedFiles.front();
      in.arrivedFiles.pop_front();
      return {};
    }
  }
  MouseResult at = GetMouse();
  return {at.x, at.y, state};
}

ClickOrKey WaitForClickOrKey() {
  ClickOrKey result;
  do {
    result.buttons = GetPress().state;
    if (KeyPressed()) {
      int key = ReadKey();
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      result.key = key;
    }
  } while (result.key == kNoKey && result.buttons == 0);
  if (result.key == kKeyEnter) result.buttons = kRightButton;
  MouseResult at = GetMouse();
  result.x = at.x;
  result.y = at.y;
  return result;
}

void AdaptMouseToGraphics(int, int) {
  // Only the monochrome adapter needed the video-mode patch; nothing to do here.
}

}  // namespace zire

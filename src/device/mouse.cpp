// Mouse (see mouse.h): the operations of the pointer over the device input state.
#include "device/mouse.h"

#include <utility>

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
    in.taken = 0;
    in.releaseX = in.x;  // a click goes up where it went down
    in.releaseY = in.y;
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
  PressInfo info{in.buttons & ~in.taken, in.pressed, in.leftPresses, in.pressX, in.pressY};
  in.pressed = 0;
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

MouseResult ClickOf(const PressInfo& press) {
  if (press.pressed != 0) return {press.x, press.y, press.Down()};
  MouseResult at = GetMouse();
  return {at.x, at.y, press.Down()};
}

MouseResult WaitForClick() {
  PressInfo press;
  while ((press = GetPress()).Down() == 0) {
  }
  return ClickOf(press);
}

void TakePress() {
  InputState& in = Input();
  in.taken |= in.buttons;
}

MouseResult TakeClick() {
  MouseResult click = WaitForClick();
  TakePress();
  return click;
}

ClickOrKey WaitForClickOrKey() {
  ClickOrKey result;
  PressInfo press;
  do {
    press = GetPress();
    result.buttons = press.Down();
    if (KeyPressed()) {
      int key = ReadKey();
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      result.key = key;
    }
  } while (result.key == kNoKey && result.buttons == 0);
  if (result.buttons != 0) TakePress();
  if (result.key == kKeyEnter) result.buttons = kRightButton;
  MouseResult at = result.buttons != 0 && press.pressed != 0 ? ClickOf(press) : GetMouse();
  result.x = at.x;
  result.y = at.y;
  return result;
}

InputEvent WaitForInput() {
  InputState& in = Input();
  for (;;) {
    const PressInfo press = GetPress();
    InputEvent event;
    if (press.Down() != 0) {
      const MouseResult click = ClickOf(press);
      event.x = click.x;
      event.y = click.y;
      event.buttons = click.buttons;
      return event;
    }
    event.x = in.x;
    event.y = in.y;
    if (!in.droppedFiles.empty()) {
      event.kind = InputEvent::Kind::Drop;
      event.path = std::move(in.droppedFiles.front());
      in.droppedFiles.pop_front();
      return event;
    }
    if (in.wheel != 0) {
      event.kind = InputEvent::Kind::Wheel;
      event.notches = std::exchange(in.wheel, 0);
      return event;
    }
    if (KeyPressed()) {
      event.kind = InputEvent::Kind::Key;
      event.key = ReadKey();
      return event;
    }
  }
}

PointerStep FollowPress(int button) {
  InputState& in = Input();
  ReleaseSeenClick();
  // The same press: still down, and not let go and pressed again since.
  auto held = [&] { return (in.buttons & button) != 0 && (in.pressed & button) == 0; };
  if (MousePresent() && held() && in.click == InputState::Click::None) PumpInput(true);
  if (!MousePresent()) return {in.x, in.y, false, in.travel};
  // A press that ended was let go where the button went up.
  if (!held()) return {in.releaseX, in.releaseY, false, in.travel};
  return {in.x, in.y, true, in.travel};
}

void AdaptMouseToGraphics(int, int) {
  // Only the monochrome adapter needed the video-mode patch; nothing to do here.
}

}  // namespace zire

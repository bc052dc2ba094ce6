// Mouse: the polled pointer with its hide counter, press information and range limits.
#pragma once

namespace zire {

struct MouseResult {
  int x = 0, y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

struct PressInfo {
  int state = 0;     // buttons down now
  int count = 0;     // presses of the left button since the last call
  int x = 0, y = 0;  // where the last press was
};

struct ClickOrKey {
  int x = 0, y = 0;
  int buttons = 0;
  int key = 200;  // 200: no key
};

void InitMouse();
bool MousePresent();
void ShowMouse();
void HideMouse();
int MouseHideCounter();  // 0: cursor visible
MouseResult GetMouse();
void MoveMouse(int x, int y);
PressInfo GetPress();
void LimitMouse(int xmin, int xmax, int ymin, int ymax);
void FreeMouse();
MouseResult WaitForClick();
ClickOrKey WaitForClickOrKey();
void AdaptMouseToGraphics(int driver, int page);

}  // namespace zire

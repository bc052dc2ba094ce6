// Mouse: the polled pointer with its hide counter, press information and range limits.
#pragma once

#include <optional>
#include <string>

#include "device/keyboard.h"  // Key: the key of a ClickOrKey

namespace zire {

// The pointer's buttons: their numbers as the backends report them, and their bits in a
// button state (MouseResult::buttons, PressInfo::state, ClickOrKey::buttons).
enum ButtonIndex : int { kLeftIndex = 0, kRightIndex = 1, kMiddleIndex = 2 };
enum MouseButton : int {
  kLeftButton = 1 << kLeftIndex,
  kRightButton = 1 << kRightIndex,
  kMiddleButton = 1 << kMiddleIndex,
};

// ClickOrKey::key when no key was typed.
inline constexpr int kNoKey = 200;

struct MouseResult {
  int x = 0, y = 0;
  int buttons = 0;  // MouseButton bits
};

struct PressInfo {
  int state = 0;     // buttons down now
  int count = 0;     // presses of the left button since the last call
  int x = 0, y = 0;  // where the last press was
};

struct ClickOrKey {
  int x = 0, y = 0;
  int buttons = 0;
  int key = kNoKey;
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
// The same wait, ended also by a file handed in from outside (input.h): its path then, and
// no click.
MouseResult WaitForClickOrFile(std::optional<std::string>& file);
// Waits for a press or a key: a letter reads as its capital, Enter as the right button.
ClickOrKey WaitForClickOrKey();
void AdaptMouseToGraphics(int driver, int page);

}  // namespace zire

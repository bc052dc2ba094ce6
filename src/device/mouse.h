// Mouse: the polled pointer with its hide counter, press information and range limits.
#pragma once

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
  int state = 0;     // buttons down now, less those whose press a screen took (TakePress)
  int pressed = 0;   // buttons pressed since the last call, also when already up again
  int count = 0;     // presses of the left button since the last call
  int x = 0, y = 0;  // where the last press was
  // What a wait for a click answers to: a button down, or a press too short to be seen down.
  int Down() const { return state | pressed; }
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
// Waits for a press, or a button still held that no screen took (so that a held button
// repeats the main loop's command). A press shorter than a poll is not lost: it ends the
// wait where it was made.
MouseResult WaitForClick();
// Where a GetPress says the click was: where the button went down for a new press, where
// the pointer is now for a button still held; and its buttons (PressInfo::Down).
MouseResult ClickOf(const PressInfo& press);
// The buttons held now are taken: every wait sees them up until they are released (a new
// press of another button is seen as usual). A screen that acts on a press takes it, so
// that the same press never acts twice, neither in that screen nor in the one below it
// once that closes.
void TakePress();
// WaitForClick, then TakePress: one action per press.
MouseResult TakeClick();
// Waits for a press or a key, and takes the press: a letter reads as its capital, Enter as
// the right button.
ClickOrKey WaitForClickOrKey();

// What the main screen waits for: a press (or a held button, as WaitForClick), a key, wheel
// notches, or a file dropped on the window.
struct InputEvent {
  enum class Kind { Press, Key, Wheel, Drop } kind = Kind::Press;
  int x = 0, y = 0;  // the pointer (for a press, where it was pressed)
  int buttons = 0;   // Press: MouseButton bits
  int key = kNoKey;  // Key: a Key code
  int notches = 0;   // Wheel: positive away from the user
  std::string path;  // Drop: the file
};
InputEvent WaitForInput();

// A press followed until its button is up: where the pointer is, and whether `button` (a
// MouseButton bit) is still down. Waits for the pointer to move or the button to go up.
struct PointerStep {
  int x = 0, y = 0;
  bool held = false;
  int travel = 0;  // the farthest the pointer went from the press, on either axis
};
PointerStep FollowPress(int button);
void AdaptMouseToGraphics(int driver, int page);

}  // namespace zire

// Input state of the pointer and keyboard, filled by the active backend and read by the
// mouse and keyboard operations. Also the end of input.
#pragma once

#include <deque>
#include <string>

#include "device/mouse.h"  // ButtonIndex, MouseButton

namespace zire {

struct InputState {
  bool mousePresent = false;
  int x = 0, y = 0;            // pointer position, 640 x 480 screen pixels
  int buttons = 0;             // MouseButton bits of the buttons down now
  int pressed = 0;             // buttons pressed since a GetPress last looked, even if up again
  int taken = 0;               // buttons down whose press a screen took: seen up until released
  int leftPresses = 0;         // left presses since the last GetPress
  int pressX = 0, pressY = 0;  // position of the last press
  // Position where a button last went up: a drag ends there, wherever the pointer went after
  // the release and before the program looked.
  int releaseX = 0, releaseY = 0;
  // How far the pointer went from the last press while a button was down, on either axis:
  // a motion out and back between two polls still shows here.
  int travel = 0;
  int wheel = 0;  // wheel notches not yet read, positive away from the user
  // A scripted click: delivered, then seen by one GetPress, then released at the next poll.
  enum class Click { None, Delivered, Seen } click = Click::None;
  int hideCounter = -1;  // the cursor shows at 0
  int xmin = 0, xmax = 639, ymin = 0, ymax = 479;
  std::deque<int> keys;                  // Key codes (device/keyboard.h)
  std::deque<std::string> droppedFiles;  // paths of files dropped on the window, in order
  // The input itself was faulty (a script line that could not be read or done): a run that
  // ended on it did not do all it was asked.
  bool failed = false;
};

InputState& Input();
void ResetInput();

// Thrown when input has ended (window closed, script exhausted); the shell catches it and
// shuts down with status 0.
struct InputClosed {};

// The active backend's hooks (device/backend.h), or what stands for them without one.
void PumpInput(bool waiting);
void PresentScreen();
void BackendDelay(int ms);
void BackendRetrace();
void BackendCursorChanged();                  // hide counter or position or limits changed
void BackendTitle(const std::string& title);  // the window's title, where there is one

// Input events as the backends deliver them. Every backend (window, script, browser) calls
// only these.
void PointerMoved(int x, int y);  // screen pixels; clamped to the limits
void ButtonDown(int button);      // a ButtonIndex
void ButtonUp(int button);
void KeyTyped(int key);              // a Key code: a code-page-437 character or a special key
void WheelTurned(int notches);       // positive: away from the user
void FileDropped(std::string path);  // a file let go over the window

}  // namespace zire

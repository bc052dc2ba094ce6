// Input state of the pointer and keyboard, filled by the active backend and read by the
// mouse and keyboard operations. Also the end of input.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "device/mouse.h"  // ButtonIndex, MouseButton

namespace zire {

struct InputState {
  bool mousePresent = false;
  int x = 0, y = 0;            // pointer position, 640 x 480 screen pixels
  int buttons = 0;             // MouseButton bits
  int leftPresses = 0;         // left presses since the last GetPress
  int pressX = 0, pressY = 0;  // position of the last left press
  // A scripted click: delivered, then seen by one GetPress, then released at the next poll.
  enum class Click { None, Delivered, Seen } click = Click::None;
  int hideCounter = -1;  // the cursor shows at 0
  int xmin = 0, xmax = 639, ymin = 0, ymax = 479;
  std::deque<uint8_t> keys;
  // Files handed to the program from outside (dropped on the page, chosen with its button):
  // their paths, oldest first.
  std::deque<std::string> arrivedFiles;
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
void BackendCursorChanged();  // hide counter or position or limits changed

// Input events as the backends deliver them.
void PointerMoved(int x, int y);
void ButtonDown(int button);  // a ButtonIndex
void ButtonUp(int button);
void KeyTyped(uint8_t key);
void FileArrived(const std::string& path);

}  // namespace zire

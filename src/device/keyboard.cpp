// Keyboard (see keyboard.h).
#include "device/keyboard.h"

#include "device/input.h"

namespace zire {

bool KeyPressed() {
  // A click not yet handled by the program is left to it before more input is taken.
  if (Input().keys.empty() && Input().click == InputState::Click::None) PumpInput(true);
  return !Input().keys.empty();
}

int ReadKey() {
  while (!KeyPressed()) {
  }
  int key = Input().keys.front();
  Input().keys.pop_front();
  return key;
}

}  // namespace zire

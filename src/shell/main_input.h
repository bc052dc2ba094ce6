// The main screen's input: clicks on its regions, a press in the picture followed as a drag
// or a click, the wheel, keys, and files dropped on the window, each turned into what it
// stands for.
#pragma once

#include <optional>

#include "device/mouse.h"    // InputEvent, MouseResult
#include "shell/commands.h"  // CommandCode

namespace zire {

// A key of the main screen as the command and mouse buttons of the button it stands for:
// Up and Down turn about the horizontal axis, Left and Right about the vertical axis,
// Page Up / Page Down and + / - zoom in and out, F1 help, f fit to window, p perspective,
// s stereo, o the "*.cel" list (letters in either case). Nothing for other keys.
struct KeyCommand {
  CommandCode code = kNoCommand;
  int buttons = kLeftButton;
};
std::optional<KeyCommand> CommandOfKey(int key);

// Does what one input of the main screen asks for; false when it was the exit box.
bool DoMainInput(const InputEvent& event);

}  // namespace zire

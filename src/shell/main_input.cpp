// The main screen's input (see main_input.h).
#include "shell/main_input.h"

#include <cstdlib>
#include <optional>

#include "device/failure.h"       // Failure
#include "shell/open.h"           // ReportFailure
#include "shell/view_commands.h"  // ZoomByWheel, TurnByDrag, ShiftByDrag

namespace zire {

namespace {

// A press that never moves farther than this many pixels from where it went down is a click.
constexpr int kClickSlack = 3;

struct KeyBinding {
  int key;
  KeyCommand command;
};

// The left button of the turning buttons turns the side facing the viewer up (about the
// horizontal axis) or to the left (about the vertical axis); the right button the other way.
constexpr KeyBinding kKeyBindings[] = {
    {kKeyUp, {kRotateAxis2, kLeftButton}},
    {kKeyDown, {kRotateAxis2, kRightButton}},
    {kKeyLeft, {kRotateAxis3, kLeftButton}},
    {kKeyRight, {kRotateAxis3, kRightButton}},
    {kKeyPageUp, {kZoomIn}},
    {'+', {kZoomIn}},
    {kKeyPageDown, {kZoomOut}},
    {'-', {kZoomOut}},
    {kKeyF1, {kHelp}},
    {'f', {kFitToWindow}},
    {'p', {kPerspective}},
    {'s', {kStereoToggle}},
    {'o', {kOpenCell}},
    {'b', {kAutoBonds}},
};

// Runs a command that passed the gate; false for the exit box.
bool Run(CommandCode code, const MouseResult& click) {
  if (!PassGate(code)) return true;
  if (code == kExit) return false;
  // Loads put the structure back themselves; whatever else a file refuses is shown, and the
  // session goes on.
  try {
    RunCommand(code, click);
  } catch (const Failure& failure) {
    ReportFailure(failure);
  }
  return true;
}

// Follows a press of one button in the picture until that button is up: moved farther than
// kClickSlack, it is a drag that turns (left) or shifts (right) the picture as the pointer
// goes; true when it stayed a click.
bool FollowInPicture(const InputEvent& press) {
  int lastX = press.x, lastY = press.y;
  bool dragging = false;
  std::optional<DragStart> start;
  for (;;) {
    const PointerStep step = FollowPress(press.buttons);
    dragging = dragging || step.travel > kClickSlack || std::abs(step.x - press.x) > kClickSlack ||
               std::abs(step.y - press.y) > kClickSlack;
    if (dragging && (step.x != lastX || step.y != lastY)) {
      try {
        if (press.buttons == kLeftButton) {
          if (!start) start = StartOfDrag();
          TurnByDrag(*start, step.x - press.x, step.y - press.y);
        } else {
          ShiftByDrag(step.x - lastX, step.y - lastY);
        }
      } catch (const Failure& failure) {
        ReportFailure(failure);
      }
      lastX = step.x;
      lastY = step.y;
    }
    if (!step.held) return !dragging;
  }
}

bool DoPress(const InputEvent& event) {
  const MouseResult click{event.x, event.y, event.buttons};
  const CommandCode code = CommandOfClick(click);
  const bool single = event.buttons == kLeftButton || event.buttons == kRightButton;
  if (Shell().InputLoaded && single &&
      MapClickToCommand(kMainScreen, event.x, event.y) == kPictureClick) {
    // A drag is done once the button is up; a click is what it always was (the atom's
    // info, or the command panel for the right button).
    if (!FollowInPicture(event)) return true;
  } else if (!RepeatsWhileHeld(code)) {
    TakePress();
  }
  return Run(code, click);
}

}  // namespace

std::optional<KeyCommand> CommandOfKey(int key) {
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
  for (const KeyBinding& b : kKeyBindings) {
    if (b.key == key) return b.command;
  }
  return std::nullopt;
}

bool DoMainInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Press:
      return DoPress(event);
    case InputEvent::Kind::Key:
      if (const std::optional<KeyCommand> command = CommandOfKey(event.key)) {
        return Run(command->code, {event.x, event.y, command->buttons});
      }
      return true;
    case InputEvent::Kind::Wheel:
      if (PassGate(event.notches > 0 ? kZoomIn : kZoomOut)) ZoomByWheel(event.notches);
      return true;
    case InputEvent::Kind::Drop:
      try {
        OpenDroppedFile(event.path);
      } catch (const Failure& failure) {
        ReportFailure(failure);
      }
      return true;
  }
  return true;
}

}  // namespace zire

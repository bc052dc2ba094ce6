// The headless backend: input from a script, time virtual.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/clock.h"  // DateTime

namespace zire::headless {

// One script line, read: what it asks for and its values. "key" and "type" both give the
// keys to type. A drag is a press, moves in steps and a release, each taken at a poll of
// its own.
enum class ScriptVerb {
  None,
  Click,
  Press,
  Release,
  Move,
  Keys,
  Wait,
  Shot,
  Clock,
  Drag,
  Wheel,
  Drop
};
struct ScriptStep {
  ScriptVerb verb = ScriptVerb::None;  // None: an empty line or a comment
  int x = 0, y = 0, button = 0;        // a ButtonIndex
  int x2 = 0, y2 = 0;                  // where a drag ends
  std::vector<int> keys;               // the Key codes of Keys
  std::string text;                    // the file of Shot or Drop
  int ms = 0;
  int notches = 0;  // Wheel: positive away from the user
  DateTime clock;
};

// The Key code of a key name of the script (Enter, Esc, Up, F1, ..., or one character).
std::optional<int> KeyNamed(std::string_view name);

// The pointer positions of a drag after its press, the last one its end: steps of at most
// kDragStep pixels, the same points in reverse for the drag back. Both ends are taken onto
// the screen first, as the pointer cannot leave it.
inline constexpr int kDragStep = 8;
std::vector<std::pair<int, int>> DragPoints(int x1, int y1, int x2, int y2);
// Reads one line without doing it; false with a message naming the line for one it cannot
// read.
bool ParseLine(std::string_view line, ScriptStep& step, std::string* error);

void Pump(bool waiting);
void Delay(int ms);  // advances the virtual clock
int64_t VirtualMs();

// One script line applied; false with a message for a line it cannot read.
bool ApplyLine(std::string_view line, std::string* error);

}  // namespace zire::headless

namespace zire {

// Starts the script backend: input from the script file (empty path: no input at all).
// False with a reason when the script cannot be read.
bool StartHeadless(const std::filesystem::path& script, std::string* error);
void StopHeadless();

}  // namespace zire

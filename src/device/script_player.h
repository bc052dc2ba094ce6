// The script format of headless runs (DESIGN.md, the top README): a line read into a step,
// and a script played as input events when the program polls. The script backend plays its
// script with it, and so does the browser's.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/clock.h"  // DateTime

namespace zire::script {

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
// The bounds of a script's numbers: a line beyond them is refused, so that no line can make
// the program loop for hours or overflow. A position may lie off the screen (the pointer is
// then taken to its edge), a wait may last a day of virtual time, and a wheel line may turn
// more notches than the zoom has steps (those beyond its bounds do nothing).
inline constexpr int kMaxScriptPosition = 100'000;
inline constexpr int kMaxScriptWaitMs = 86'400'000;
inline constexpr int kMaxScriptNotches = 1'000;
// Reads one line without doing it; false with a message naming the line for one it cannot
// read.
bool ParseLine(std::string_view line, ScriptStep& step, std::string* error);

// A script is read a line at a time as it is played, never whole; a line longer than this is
// refused (a file with no line ends, such as /dev/zero, stops at its first line).
inline constexpr size_t kMaxScriptLine = 4096;

// A script being played: where its reading stands, and how long typed keys have waited.
struct ScriptPlayer {
  std::unique_ptr<std::istream> in;  // the lines not read yet
  size_t lineNumber = 0;             // of the last line read
  std::optional<std::string> held;   // a line read ahead and not played yet
  bool lineTooLong = false;          // the reading stopped inside a line too long
  std::string name;                  // the script's name in messages
  int maxWaitMs = kMaxScriptWaitMs;  // a longer wait is cut to this
  size_t keysAtLastPoll = 0;         // keys waiting at the last poll
  int stalledPolls = 0;              // polls since the program last read a key
  std::deque<ScriptStep> pending;    // the rest of a drag, one step a poll
};
// Starts a script; the lines that open it with the clock (and comments) are done at once, so
// that the time they set is the time of the first screen.
void LoadScript(ScriptPlayer& player, std::unique_ptr<std::istream> in, const std::string& name);

// Takes lines up to the next input event (a click, a key, a wait, ...) when the program polls
// while waiting: Input when it gave input (or left typed keys to be read), Exhausted at the end
// of the script, Failed with a message naming the line for one it cannot read or do.
enum class PlayResult { Input, Exhausted, Failed };
PlayResult PlayNext(ScriptPlayer& player, std::string* error);

}  // namespace zire::script

// The headless backend: input from a script, time virtual.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock.h"  // DateTime

namespace zire::headless {

// One script line, read: what it asks for and its values. "key" and "type" both give the
// characters to type.
enum class ScriptVerb { None, Click, Press, Release, Move, Keys, Wait, Shot, Clock };
struct ScriptStep {
  ScriptVerb verb = ScriptVerb::None;  // None: an empty line or a comment
  int x = 0, y = 0, button = 0;        // a ButtonIndex
  std::string text;                    // the characters of Keys, the file of Shot
  int ms = 0;
  DateTime clock;
};
// Reads one line without doing it; false with a message naming the line for one it cannot
// read.
bool ParseLine(std::string_view line, ScriptStep& step, std::string* error);

// A script being played: its lines, where it stands, and how long typed keys have waited.
struct ScriptPlayer {
  std::vector<std::string> lines;
  size_t next = 0;            // the next line to take
  std::string name;           // the script's name in messages
  size_t keysAtLastPoll = 0;  // keys waiting at the last poll
  int stalledPolls = 0;       // polls since the program last read a key
};
// Reads the lines of a script; the lines that open it with the clock (and comments) are done
// at once, so that the time they set is the time of the first screen.
void LoadScript(ScriptPlayer& player, std::istream& in, const std::string& name);

// Takes lines up to the next input event (a click, a key, a wait, ...) when the program polls
// while waiting: Input when it gave input (or left typed keys to be read), Exhausted at the end
// of the script, Failed with a message naming the line for one it cannot read or do.
enum class PlayResult { Input, Exhausted, Failed };
PlayResult PlayNext(ScriptPlayer& player, std::string* error);

void Pump(bool waiting);
void Delay(int ms);  // advances the virtual clock
int64_t VirtualMs();

// One script line applied (a wait lets the time pass through the active backend); false with
// a message for a line it cannot read.
bool ApplyLine(std::string_view line, std::string* error);

}  // namespace zire::headless

namespace zire {

// Starts the script backend: input from the script file (empty path: no input at all).
// False with a reason when the script cannot be read.
bool StartHeadless(const std::filesystem::path& script, std::string* error);
void StopHeadless();

}  // namespace zire

// The headless backend: input from a script, time virtual.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// The script format (see script_player.h): lines read, and played as input events.
#include "device/script_player.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "device/backend.h"     // BackendDelay
#include "device/clock.h"       // SetFixedClock
#include "device/graphics.h"    // kScreenWidth, kScreenHeight
#include "device/input.h"       // the input events
#include "device/keyboard.h"    // Key
#include "device/mouse.h"       // ButtonIndex
#include "device/screenshot.h"  // WriteScreenPng

namespace zire::script {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ToInt(const std::string& text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

// A whole number of -bound .. bound.
bool ToBounded(const std::string& text, int bound, int& value) {
  return ToInt(text, value) && value >= -bound && value <= bound;
}

int ButtonNumber(const std::vector<std::string>& w, size_t at) {
  if (w.size() <= at || w[at] == "left") return kLeftIndex;
  if (w[at] == "right") return kRightIndex;
  if (w[at] == "middle") return kMiddleIndex;
  return -1;
}

bool Position(const std::vector<std::string>& w, int& x, int& y) {
  return w.size() >= 3 && ToBounded(w[1], kMaxScriptPosition, x) &&
         ToBounded(w[2], kMaxScriptPosition, y);
}

struct KeyName {
  std::string_view name;
  int key;
};
constexpr KeyName kKeyNames[] = {
    {"Enter", kKeyEnter},   {"Esc", kKeyEscape},
    {"Escape", kKeyEscape}, {"Backspace", kKeyBackspace},
    {"Tab", kKeyTab},       {"Space", ' '},
    {"Up", kKeyUp},         {"Down", kKeyDown},
    {"Left", kKeyLeft},     {"Right", kKeyRight},
    {"PageUp", kKeyPageUp}, {"PageDown", kKeyPageDown},
    {"Home", kKeyHome},     {"End", kKeyEnd},
};

bool ParseClock(const std::vector<std::string>& w, DateTime& t) {
  return w.size() == 3 && std::sscanf(w[1].c_str(), "%d-%d-%d", &t.year, &t.month, &t.day) == 3 &&
         std::sscanf(w[2].c_str(), "%d:%d", &t.hour, &t.minute) == 2 && t.month >= 1 &&
         t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour < 24 &&
         t.minute >= 0 && t.minute < 60;
}

}  // namespace

std::optional<int> KeyNamed(std::string_view name) {
  for (const KeyName& k : kKeyNames) {
    if (k.name == name) return k.key;
  }
  if (name.size() == 1) return static_cast<uint8_t>(name[0]);
  int number = 0;
  if (name.size() >= 2 && name[0] == 'F' && ToInt(std::string(name.substr(1)), number) &&
      number >= 1 && number <= 12) {
    return kKeyF1 + number - 1;
  }
  return std::nullopt;
}

std::vector<std::pair<int, int>> DragPoints(int x1, int y1, int x2, int y2) {
  x1 = std::clamp(x1, 0, kScreenWidth - 1);
  x2 = std::clamp(x2, 0, kScreenWidth - 1);
  y1 = std::clamp(y1, 0, kScreenHeight - 1);
  y2 = std::clamp(y2, 0, kScreenHeight - 1);
  const int dx = x2 - x1, dy = y2 - y1;
  const int n = std::max(1, (std::max(std::abs(dx), std::abs(dy)) + kDragStep - 1) / kDragStep);
  // Floor division: the drag back visits the same points in reverse.
  auto at = [n](int from, int d, int k) {
    const int p = d * k;
    return from + (p >= 0 ? p / n : -((-p + n - 1) / n));
  };
  std::vector<std::pair<int, int>> points;
  for (int k = 1; k <= n; ++k) points.emplace_back(at(x1, dx, k), at(y1, dy, k));
  return points;
}

bool ParseLine(std::string_view raw, ScriptStep& step, std::string* error) {
  step = ScriptStep{};
  std::string_view line = raw.substr(0, raw.find('#'));
  auto w = Words(line);
  if (w.empty()) return true;
  const std::string& verb = w[0];
  auto bad = [&](const char* why) {
    if (error) *error = std::string(why) + ": " + std::string(raw);
    return false;
  };
  if (verb == "click" || verb == "press") {
    step.verb = verb == "click" ? ScriptVerb::Click : ScriptVerb::Press;
    step.button = ButtonNumber(w, 3);
    if (!Position(w, step.x, step.y) || step.button < 0) return bad("bad position or button");
  } else if (verb == "release") {
    step.verb = ScriptVerb::Release;
  } else if (verb == "move") {
    step.verb = ScriptVerb::Move;
    if (!Position(w, step.x, step.y)) return bad("bad position");
  } else if (verb == "key") {
    step.verb = ScriptVerb::Keys;
    const std::optional<int> key = w.size() == 2 ? KeyNamed(w[1]) : std::nullopt;
    if (!key) return bad("unknown key");
    step.keys = {*key};
  } else if (verb == "type") {
    step.verb = ScriptVerb::Keys;
    auto start = line.find("type") + 5;
    std::string_view text = start <= line.size() ? line.substr(start) : std::string_view{};
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    for (char c : text) step.keys.push_back(static_cast<uint8_t>(c));
  } else if (verb == "drag") {
    step.verb = ScriptVerb::Drag;
    step.button = ButtonNumber(w, 5);
    if (w.size() < 5 || w.size() > 6 || !Position(w, step.x, step.y) ||
        !ToBounded(w[3], kMaxScriptPosition, step.x2) ||
        !ToBounded(w[4], kMaxScriptPosition, step.y2) ||
        (step.button != kLeftIndex && step.button != kRightIndex)) {
      return bad("bad drag, use drag X1 Y1 X2 Y2 [left|right]");
    }
  } else if (verb == "wheel") {
    step.verb = ScriptVerb::Wheel;
    if (w.size() != 2 || !ToBounded(w[1], kMaxScriptNotches, step.notches) || step.notches == 0) {
      return bad("bad wheel, use wheel N with N from -1000 to 1000, not 0");
    }
  } else if (verb == "wait") {
    step.verb = ScriptVerb::Wait;
    if (w.size() != 2 || !ToBounded(w[1], kMaxScriptWaitMs, step.ms) || step.ms < 0) {
      return bad("bad wait, use wait MS with MS from 0 to 86400000");
    }
  } else if (verb == "shot") {
    step.verb = ScriptVerb::Shot;
    if (w.size() != 2) return bad("shot needs a file name");
    step.text = w[1];
  } else if (verb == "drop") {
    step.verb = ScriptVerb::Drop;
    auto start = line.find("drop") + 5;
    std::string_view path = start <= line.size() ? line.substr(start) : std::string_view{};
    while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.remove_suffix(1);
    while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
    if (path.empty()) return bad("drop needs a file");
    step.text = std::string(path);
  } else if (verb == "clock") {
    step.verb = ScriptVerb::Clock;
    if (!ParseClock(w, step.clock)) return bad("bad clock, use YYYY-MM-DD HH:MM");
  } else {
    return bad("unknown script command");
  }
  return true;
}

namespace {

// Applies one line; `consumesPoll` tells whether it was an input event that ends this poll.
bool Apply(ScriptPlayer& player, std::string_view raw, bool& consumesPoll, std::string* error) {
  consumesPoll = false;
  ScriptStep step;
  if (!ParseLine(raw, step, error)) return false;
  switch (step.verb) {
    case ScriptVerb::None:
      return true;
    case ScriptVerb::Click:
    case ScriptVerb::Press:
      PointerMoved(step.x, step.y);
      ButtonDown(step.button);
      Input().click =
          step.verb == ScriptVerb::Click ? InputState::Click::Delivered : InputState::Click::None;
      break;
    case ScriptVerb::Release:
      for (int b : {kLeftIndex, kRightIndex, kMiddleIndex}) ButtonUp(b);
      break;
    case ScriptVerb::Move:
      PointerMoved(step.x, step.y);
      return true;
    case ScriptVerb::Keys:
      for (int key : step.keys) KeyTyped(key);
      break;
    case ScriptVerb::Drag:
      PointerMoved(step.x, step.y);
      ButtonDown(step.button);
      Input().click = InputState::Click::None;
      for (auto [x, y] : DragPoints(step.x, step.y, step.x2, step.y2)) {
        ScriptStep move;
        move.verb = ScriptVerb::Move;
        move.x = x;
        move.y = y;
        player.pending.push_back(move);
      }
      step.verb = ScriptVerb::Release;
      player.pending.push_back(step);
      break;
    case ScriptVerb::Wheel:
      WheelTurned(step.notches);
      break;
    case ScriptVerb::Drop:
      FileDropped(step.text);
      break;
    case ScriptVerb::Wait:
      BackendDelay(std::min(step.ms, player.maxWaitMs));  // virtual time in a headless run
      break;
    case ScriptVerb::Shot: {
      std::string why;
      if (!WriteScreenPng(step.text, &why)) {
        if (error) *error = why + ": " + std::string(raw);
        return false;
      }
      return true;
    }
    case ScriptVerb::Clock:
      SetFixedClock(step.clock);
      return true;
  }
  consumesPoll = true;
  return true;
}

bool IsSetupLine(std::string_view line) {
  ScriptStep step;
  return ParseLine(line, step, nullptr) &&
         (step.verb == ScriptVerb::None || step.verb == ScriptVerb::Clock);
}

// The next line of the script, without its line end: Line, End at the end of the script, or
// TooLong for a line of more than kMaxScriptLine characters (read no further).
enum class LineRead { Line, End, TooLong };
LineRead ReadLine(ScriptPlayer& player, std::string& line) {
  line.clear();
  if (player.lineTooLong) return LineRead::TooLong;  // no line end to go on from
  if (player.held) {
    line = std::move(*player.held);
    player.held.reset();
    return LineRead::Line;
  }
  std::streambuf* in = player.in ? player.in->rdbuf() : nullptr;
  if (in == nullptr || in->sgetc() == std::char_traits<char>::eof()) return LineRead::End;
  ++player.lineNumber;
  for (int c; (c = in->sbumpc()) != std::char_traits<char>::eof() && c != '\n';) {
    if (line.size() == kMaxScriptLine) {
      player.lineTooLong = true;
      return LineRead::TooLong;
    }
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return LineRead::Line;
}

}  // namespace

void LoadScript(ScriptPlayer& player, std::unique_ptr<std::istream> in, const std::string& name) {
  player = ScriptPlayer{};
  player.in = std::move(in);
  player.name = name;
  // The clock and comments that open the script hold before anything is drawn; the first
  // other line waits for the first poll (as does a line too long, to be refused there).
  std::string line;
  while (ReadLine(player, line) == LineRead::Line) {
    if (!IsSetupLine(line)) {
      player.held = std::move(line);
      return;
    }
    bool consumes = false;
    Apply(player, line, consumes, nullptr);
  }
}

PlayResult PlayNext(ScriptPlayer& player, std::string* error) {
  // Keys already typed are the program's to read first; a program that keeps polling
  // without reading them (a wait for a click) gets the next line after a few polls.
  const size_t keys = Input().keys.size();
  if (keys > 0) {
    if (keys < player.keysAtLastPoll) player.stalledPolls = 0;
    player.keysAtLastPoll = keys;
    if (++player.stalledPolls <= 2) return PlayResult::Input;
  }
  player.stalledPolls = 0;
  player.keysAtLastPoll = 0;
  if (!player.pending.empty()) {  // the next step of a drag: a poll of its own
    const ScriptStep step = player.pending.front();
    player.pending.pop_front();
    if (step.verb == ScriptVerb::Move) PointerMoved(step.x, step.y);
    if (step.verb == ScriptVerb::Release) ButtonUp(step.button);
    return PlayResult::Input;
  }
  std::string line;
  for (LineRead read; (read = ReadLine(player, line)) != LineRead::End;) {
    bool consumes = false;
    std::string why = "line longer than " + std::to_string(kMaxScriptLine) + " characters";
    if (read == LineRead::TooLong || !Apply(player, line, consumes, &why)) {
      if (error) *error = player.name + ":" + std::to_string(player.lineNumber) + ": " + why;
      return PlayResult::Failed;
    }
    if (consumes) return PlayResult::Input;
  }
  return PlayResult::Exhausted;
}

}  // namespace zire::script

// The browser backend (see web.h). The page hands its events to zire_web_event; they wait in
// a queue until the program polls, as a window system's events do. Every wait of the program
// sleeps through Asyncify, so the browser draws the canvas and delivers events meanwhile.
#include "device/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "device/backend.h"            // AttachBackend
#include "device/graphics.h"           // the framebuffer and its dirty flag
#include "device/input.h"              // Input(), the event entry points
#include "device/keyboard.h"           // Key
#include "device/mouse.h"              // ButtonIndex
#include "device/palette.h"            // RgbOf
#include "device/script_player.h"      // ScriptPlayer, PlayNext: the script format's player
#include "device/text_input.h"         // Cp437Of
#include "device/web/screen_pixels.h"  // ScreenRgba

// The page's side: it draws the pixels into its canvas, shows or hides the pointer over it,
// and learns that the script has ended (the screen is then what the script left).
EM_JS(void, zire_web_show, (const uint8_t* rgba), { Module.zireShow(rgba); });
EM_JS(void, zire_web_cursor, (int visible), { Module.zireCursor(visible); });
EM_JS(void, zire_web_title, (const char* text), { document.title = UTF8ToString(text); });
EM_JS(void, zire_web_script_ended, (const char* problem),
      { Module.zireScriptEnded(UTF8ToString(problem)); });

namespace zire {

namespace {

constexpr int kRetraceMs = 14;          // one refresh of the 70 Hz VGA mode
constexpr int kIdleWaitMs = 10;         // a poll that found nothing sleeps this long
constexpr int kBusyPresentMs = 16;      // while the program draws without waiting
constexpr int kMaxPageWaitMs = 10'000;  // the longest wait of a page's script
constexpr int kScriptWaitSliceMs = 50;  // a script's wait looks this often for the user

// The kinds of zire_web_event, as the page sends them.
enum EventKind { kMove = 0, kDown = 1, kUp = 2, kKey = 3, kWheel = 4, kSpecialKey = 5 };

struct WebEvent {
  int kind = kMove, a = 0, b = 0;
};

struct WebState {
  bool started = false;
  std::deque<WebEvent> events;
  script::ScriptPlayer script;
  bool playing = false;  // the script gives the input
  std::array<std::array<uint8_t, 3>, 16> shownColors{};
  bool shownOnce = false;
  double startMs = 0, lastPresentMs = 0, lastRetraceMs = 0;
  int cursorShown = -1;  // the visibility last given to the page, -1 before the first
};

WebState web;

double NowMs() {
  return emscripten_get_now() - web.startMs;
}

std::array<std::array<uint8_t, 3>, 16> CurrentColors() {
  std::array<std::array<uint8_t, 3>, 16> colors{};
  for (int i = 0; i < 16; ++i) colors[static_cast<size_t>(i)] = RgbOf(i);
  return colors;
}

void WebPresent() {
  const auto colors = CurrentColors();
  if (web.shownOnce && !Graphics().dirty && colors == web.shownColors) return;
  zire_web_show(ScreenRgba().data());
  Graphics().dirty = false;
  web.shownColors = colors;
  web.shownOnce = true;
  web.lastPresentMs = NowMs();
}

void ApplyCursorVisibility() {
  const int visible = Input().hideCounter == 0 ? 1 : 0;
  if (visible == web.cursorShown) return;
  zire_web_cursor(visible);
  web.cursorShown = visible;
}

// Shows what changed and gives the browser `ms` milliseconds.
void Sleep(int ms) {
  WebPresent();
  ApplyCursorVisibility();
  emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
}

void Typed(int code) {
  switch (code) {
    case kKeyEnter:
    case kKeyBackspace:
    case kKeyEscape:
    case kKeyTab:
      KeyTyped(code);
      return;
    default:
      if (auto key = Cp437Of(static_cast<char32_t>(code))) KeyTyped(*key);
  }
}

// One event into the input state. A press is kept until a wait has seen it (mouse.h), so a
// quick click made between two polls is not lost.
void Handle(const WebEvent& event) {
  switch (event.kind) {
    case kMove:
      PointerMoved(event.a, event.b);
      break;
    case kDown:
      ButtonDown(event.a);
      break;
    case kUp:
      ButtonUp(event.a);
      break;
    case kKey:
      Typed(event.a);
      break;
    case kWheel:
      if (event.a != 0) WheelTurned(event.a);
      break;
    case kSpecialKey:
      if (event.a >= 0 && event.a <= kKeyF12 - kFirstSpecialKey) {
        KeyTyped(kFirstSpecialKey + event.a);
      }
      break;
    default:
      break;
  }
}

// Every waiting event; true when there was any.
bool TakeEvents() {
  const bool any = !web.events.empty();
  for (; !web.events.empty(); web.events.pop_front()) Handle(web.events.front());
  return any;
}

// The script stops: the page is told (with the problem, if any) and the user's input takes
// over.
void EndScript(const std::string& problem) {
  web.playing = false;
  web.events.clear();  // what the user did meanwhile was not meant for this screen
  WebPresent();
  zire_web_script_ended(problem.c_str());
}

// The script's next input when the program waits for some.
void PlayScript() {
  std::string problem;
  const script::PlayResult result = script::PlayNext(web.script, &problem);
  if (result == script::PlayResult::Input) return;
  if (result == script::PlayResult::Failed) Input().failed = true;
  EndScript(problem);
}

void WebPump(bool waiting) {
  if (!waiting) {  // a busy caller: the screen at a bounded rate
    if (NowMs() - web.lastPresentMs >= kBusyPresentMs) Sleep(0);
    if (!web.playing) TakeEvents();
    return;
  }
  if (web.playing) {
    WebPresent();
    PlayScript();
    return;
  }
  if (!TakeEvents()) Sleep(kIdleWaitMs);
}

// A wait of the script ends early when the user's input has ended the script.
void WebDelay(int ms) {
  if (!web.playing || ms <= 0) return Sleep(ms);
  for (int left = ms; left > 0 && web.playing; left -= kScriptWaitSliceMs) {
    Sleep(std::min(left, kScriptWaitSliceMs));
  }
}

void WebRetrace() {
  const double next = web.lastRetraceMs + kRetraceMs;
  const double now = NowMs();
  Sleep(now < next ? static_cast<int>(next - now) : 0);
  web.lastRetraceMs = NowMs();
}

void WebCursorChanged() {
  // The browser cannot move the user's pointer: the stored position stands until the pointer
  // moves again. Visibility follows at the next wait.
}

int64_t WebClockMs() {
  return static_cast<int64_t>(NowMs());
}

}  // namespace

bool StartWeb(const WebOptions& options, std::string* error) {
  web = WebState{};
  web.startMs = emscripten_get_now();
  // A window to the program (a screen someone sees, input from a person), not a script run.
  AttachBackend({.kind = BackendKind::Window,
                 .pump = WebPump,
                 .present = WebPresent,
                 .delay = WebDelay,
                 .retrace = WebRetrace,
                 .cursorChanged = WebCursorChanged,
                 .title = zire_web_title,
                 .clockMs = WebClockMs,
                 .stop = StopWeb});
  if (!options.scriptPath.empty()) {
    auto in = std::make_unique<std::ifstream>(options.scriptPath);
    if (!*in) {
      if (error) *error = "cannot read script " + options.scriptPath;
      DetachBackend();
      return false;
    }
    // A script comes from a link: its waits are those a person would wait.
    script::LoadScript(web.script, std::move(in), options.scriptPath);  // its clock counts from now
    web.script.maxWaitMs = kMaxPageWaitMs;
    web.playing = true;
  }
  web.started = true;
  Graphics().dirty = true;
  return true;
}

void StopWeb() {
  if (web.started) WebPresent();
  web.started = false;
  if (ActiveBackend().kind == BackendKind::Window) DetachBackend();
}

}  // namespace zire

// The page's events: a pointer position in screen pixels, a button (ButtonIndex) going down or
// up, a typed character (its Unicode code point, or 8, 9, 13, 27 for Backspace, Tab, Enter and
// Escape), wheel notches (positive away from the user), and a key without a character (its
// place in the order of keyboard.h from the up arrow: Up, Down, Left, Right, Page Up, Page
// Down, Home, End, F1 ... F12).
// While a script plays, a move of the pointer is passed over; a press, a key or the wheel ends
// the script, and the user's input goes on from there.
extern "C" EMSCRIPTEN_KEEPALIVE void zire_web_event(int kind, int a, int b) {
  using namespace zire;
  if (!web.started) return;
  if ((kind == kDown || kind == kUp) && (a < kLeftIndex || a > kMiddleIndex)) return;
  if (web.playing) {
    if (kind == kMove || kind == kUp) return;
    EndScript("the script was stopped by your input");
  }
  web.events.push_back({kind, a, b});
}

// A file the page has put into the file system (dropped on it or chosen with its button).
extern "C" EMSCRIPTEN_KEEPALIVE void zire_web_file(const char* path) {
  if (zire::web.started && path != nullptr) zire::FileDropped(path);
}

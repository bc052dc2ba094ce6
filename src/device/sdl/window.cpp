// The window backend (see window.h): an SDL2 window showing the framebuffer
// through the current palette, scaled by a whole number and centred; pointer, buttons and
// keys go into the device input state.
#include "device/sdl/window.h"

#include <SDL.h>  // window, renderer, events, cursor

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>  // setenv
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "device/backend.h"     // AttachBackend
#include "device/graphics.h"    // the framebuffer and its dirty flag
#include "device/input.h"       // Input(), the event entry points, InputClosed
#include "device/keyboard.h"    // Key
#include "device/mouse.h"       // ButtonIndex
#include "device/palette.h"     // RgbOf: what an index shows through the DAC now
#include "device/text_input.h"  // Cp437Of, NextCodePoint

namespace zire {

namespace {

constexpr int kRetraceMs = 14;      // one refresh of the 70 Hz VGA mode
constexpr int kIdleWaitMs = 20;     // a poll that found nothing sleeps this long
constexpr int kBusyPresentMs = 16;  // while the program draws without waiting

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::array<uint32_t, 16> shownColors{};  // ARGB of the 16 indices at the last present
  bool exposed = true;                     // the window needs its picture again
  uint64_t lastPresentMs = 0;
  uint64_t lastRetraceMs = 0;
  int cursorApplied = -1;  // SDL_ENABLE / SDL_DISABLE last set, -1 before the first
  std::optional<SDL_Rect> confineApplied;
  bool confined = false;
  bool pointerKnown = false;       // the pointer has been seen over the window
  int pointerX = 0, pointerY = 0;  // where it is, in screen pixels, unclamped
};

WindowState windowState;

// Where the 640 x 480 picture sits in the renderer's output: the largest whole scale
// that fits (at least 1), centred.
struct Placement {
  int scale = 1, left = 0, top = 0;
};

Placement CurrentPlacement() {
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetRendererOutputSize(windowState.renderer, &w, &h);
  Placement p;
  p.scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
  p.left = (w - kScreenWidth * p.scale) / 2;
  p.top = (h - kScreenHeight * p.scale) / 2;
  return p;
}

// Output pixels per window coordinate (differs from 1 only on high-density displays).
void OutputRatio(double& rx, double& ry) {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(windowState.window, &ww, &wh);
  SDL_GetRendererOutputSize(windowState.renderer, &ow, &oh);
  rx = ww > 0 ? static_cast<double>(ow) / ww : 1.0;
  ry = wh > 0 ? static_cast<double>(oh) / wh : 1.0;
}

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A window coordinate to a screen pixel (may lie outside 0..639 / 0..479).
void WindowToScreen(int wx, int wy, int& sx, int& sy) {
  double rx = 1, ry = 1;
  OutputRatio(rx, ry);
  Placement p = CurrentPlacement();
  sx = FloorDiv(static_cast<int>(wx * rx) - p.left, p.scale);
  sy = FloorDiv(static_cast<int>(wy * ry) - p.top, p.scale);
}

// The centre of a screen pixel in window coordinates.
void ScreenToWindow(int sx, int sy, int& wx, int& wy) {
  double rx = 1, ry = 1;
  OutputRatio(rx, ry);
  Placement p = CurrentPlacement();
  wx = static_cast<int>((p.left + sx * p.scale + p.scale / 2) / rx);
  wy = static_cast<int>((p.top + sy * p.scale + p.scale / 2) / ry);
}

uint64_t NowMs() {
  return SDL_GetTicks64();
}

std::array<uint32_t, 16> CurrentColors() {
  std::array<uint32_t, 16> colors{};
  for (int i = 0; i < 16; ++i) {
    auto [r, g, b] = RgbOf(i);
    colors[i] = 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
  }
  return colors;
}

bool ScreenChanged() {
  return Graphics().dirty || windowState.exposed || CurrentColors() != windowState.shownColors;
}

void ApplyCursorVisibility() {
  int wanted = Input().hideCounter == 0 ? SDL_ENABLE : SDL_DISABLE;
  if (wanted == windowState.cursorApplied) return;
  SDL_ShowCursor(wanted);
  windowState.cursorApplied = wanted;
}

bool WholeScreenLimits() {
  const InputState& in = Input();
  return in.xmin == 0 && in.ymin == 0 && in.xmax == kScreenWidth - 1 &&
         in.ymax == kScreenHeight - 1;
}

// The system pointer follows the stored position when the program moved it (MoveMouse)
// or narrower limits pushed it; only while the pointer is over the window, never grabbing
// it from elsewhere on the desktop, nor from the border around the picture.
void WarpToStoredPosition() {
  const InputState& in = Input();
  if (!windowState.pointerKnown || SDL_GetMouseFocus() != windowState.window) return;
  int x = windowState.pointerX, y = windowState.pointerY;
  if (WholeScreenLimits()) {
    x = std::clamp(x, 0, kScreenWidth - 1);
    y = std::clamp(y, 0, kScreenHeight - 1);
  }
  if (in.x == x && in.y == y) return;
  int wx = 0, wy = 0;
  ScreenToWindow(in.x, in.y, wx, wy);
  SDL_WarpMouseInWindow(windowState.window, wx, wy);
  windowState.pointerX = in.x;
  windowState.pointerY = in.y;
}

// The range limits as the region the system pointer may not leave (while the window has
// the focus); none when the limits are the whole screen.
std::optional<SDL_Rect> WantedConfinement() {
  if (WholeScreenLimits()) return std::nullopt;
  const InputState& in = Input();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ScreenToWindow(in.xmin, in.ymin, x1, y1);
  ScreenToWindow(in.xmax, in.ymax, x2, y2);
  return SDL_Rect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

bool SameRegion(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

// Confines the pointer to the limits; with `warp`, first brings it to the stored position,
// with the old region lifted meanwhile (a region stops warps out of it, too).
void FollowLimits(bool warp) {
  std::optional<SDL_Rect> wanted = WantedConfinement();
  bool changed = !windowState.confined || !SameRegion(wanted, windowState.confineApplied);
  if (changed && windowState.confineApplied) SDL_SetWindowMouseRect(windowState.window, nullptr);
  if (warp) WarpToStoredPosition();
  if (!changed) return;
  if (wanted) SDL_SetWindowMouseRect(windowState.window, &*wanted);
  windowState.confineApplied = wanted;
  windowState.confined = true;
}

void PointerAt(int wx, int wy) {
  int sx = 0, sy = 0;
  WindowToScreen(wx, wy, sx, sy);
  windowState.pointerKnown = true;
  windowState.pointerX = sx;
  windowState.pointerY = sy;
  PointerMoved(sx, sy);
}

int ButtonNumber(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kLeftIndex;
    case SDL_BUTTON_RIGHT:
      return kRightIndex;
    case SDL_BUTTON_MIDDLE:
      return kMiddleIndex;
    default:
      return -1;
  }
}

void TextTyped(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    if (auto key = Cp437Of(NextCodePoint(text, pos))) KeyTyped(*key);
  }
}

// The keys without a character that the program reads; printable keys arrive as text input.
std::optional<int> KeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_PAGEUP:
      return kKeyPageUp;
    case SDLK_PAGEDOWN:
      return kKeyPageDown;
    case SDLK_HOME:
      return kKeyHome;
    case SDLK_END:
      return kKeyEnd;
    default:
      if (sym >= SDLK_F1 && sym <= SDLK_F12) return kKeyF1 + static_cast<int>(sym - SDLK_F1);
      return std::nullopt;
  }
}

void KeyDown(const SDL_KeyboardEvent& key) {
  const std::optional<int> code = KeyOf(key.keysym.sym);
  if (!code) return;
  // A held key repeats only as fast as the program reads it, so that nothing runs on after
  // it is let go.
  if (key.repeat != 0 && !Input().keys.empty()) return;
  KeyTyped(*code);
}

// Files let go over the window: each path to the program, in order.
void Dropped(const SDL_DropEvent& drop) {
  if (drop.type == SDL_DROPFILE && drop.file != nullptr) FileDropped(drop.file);
  if (drop.file != nullptr) SDL_free(drop.file);
}

// Buttons let go while the window had no focus will not be seen released: those up now go
// up, so that a drag ends. A button still held keeps its drag going, as the pointer's grab
// keeps reporting its motion outside the window.
void ReleaseButtons() {
  const Uint32 held = SDL_GetGlobalMouseState(nullptr, nullptr);
  const std::array<std::pair<int, Uint32>, 3> buttons{{{kLeftIndex, SDL_BUTTON_LMASK},
                                                       {kRightIndex, SDL_BUTTON_RMASK},
                                                       {kMiddleIndex, SDL_BUTTON_MMASK}}};
  for (const auto& [button, mask] : buttons) {
    if ((held & mask) == 0) ButtonUp(button);
  }
}

void WindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      throw InputClosed{};
    case SDL_WINDOWEVENT_EXPOSED:
      windowState.exposed = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      windowState.exposed = true;
      windowState.confined = false;  // the limits move with the picture
      FollowLimits(false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      windowState.pointerKnown = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      ReleaseButtons();
      break;
    default:
      break;
  }
}

// One event into the input state. A quick click (press and release arriving together) is
// not lost: the device input keeps every press until a wait has seen it.
void Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw InputClosed{};
    case SDL_WINDOWEVENT:
      WindowEvent(event.window);
      break;
    case SDL_MOUSEMOTION:
      PointerAt(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      int button = ButtonNumber(event.button.button);
      PointerAt(event.button.x, event.button.y);
      if (button < 0) break;
      ButtonDown(button);
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      int button = ButtonNumber(event.button.button);
      if (button < 0) break;
      PointerAt(event.button.x, event.button.y);
      ButtonUp(button);
      break;
    }
    case SDL_TEXTINPUT:
      TextTyped(event.text.text);
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_MOUSEWHEEL: {
      const int notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches != 0) WheelTurned(notches);
      break;
    }
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      Dropped(event.drop);
      break;
    default:
      break;
  }
}

// Takes every pending event; true when there was any.
bool DrainEvents() {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    any = true;
    Handle(event);
  }
  return any;
}

// Lets time pass until `deadline` while taking events as they come.
void WaitUntil(uint64_t deadline) {
  ApplyCursorVisibility();
  for (uint64_t now = NowMs(); now < deadline; now = NowMs()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) Handle(event);
    if (windowState.exposed) window::Present();
  }
}

}  // namespace

namespace window {

void Present() {
  WindowState& w = windowState;
  if (!w.renderer) return;
  std::array<uint32_t, 16> colors = CurrentColors();
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(w.texture, nullptr, &target, &pitch) == 0) {
    const auto& pixels = Graphics().pixels;
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
      const uint8_t* source = pixels.data() + static_cast<size_t>(y) * kScreenWidth;
      for (int x = 0; x < kScreenWidth; ++x) row[x] = colors[source[x] & 15];
    }
    SDL_UnlockTexture(w.texture);
  }
  Placement p = CurrentPlacement();
  SDL_Rect destination{p.left, p.top, kScreenWidth * p.scale, kScreenHeight * p.scale};
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, &destination);
  ApplyCursorVisibility();
  SDL_RenderPresent(w.renderer);
  Graphics().dirty = false;
  w.shownColors = colors;
  w.exposed = false;
  w.lastPresentMs = NowMs();
}

void Pump(bool waiting) {
  if (!windowState.window) {
    if (waiting) throw InputClosed{};
    return;
  }
  if (!waiting) {  // a busy caller sees the screen at a bounded rate
    DrainEvents();
    if (ScreenChanged() && NowMs() - windowState.lastPresentMs >= kBusyPresentMs) Present();
    ApplyCursorVisibility();
    return;
  }
  // The caller found nothing to do: show the screen as it is, then sleep until an event
  // comes (at once when one is pending) or a short while has passed.
  if (ScreenChanged()) Present();
  ApplyCursorVisibility();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, kIdleWaitMs)) {
    Handle(event);
    DrainEvents();
    if (windowState.exposed) Present();
  }
}

void Delay(int ms) {
  if (!windowState.window) return;
  if (ScreenChanged()) Present();
  WaitUntil(NowMs() + static_cast<uint64_t>(std::max(ms, 0)));
}

void Retrace() {
  if (!windowState.window) return;
  if (ScreenChanged()) Present();  // with vsync this already waits for the refresh
  WaitUntil(windowState.lastRetraceMs + kRetraceMs);
  windowState.lastRetraceMs = NowMs();
}

void SetTitle(const char* text) {
  if (windowState.window) SDL_SetWindowTitle(windowState.window, text);
}

void CursorChanged() {
  if (!windowState.window) return;
  // Visibility follows at the next present or poll: drawing hides and shows the cursor
  // around every primitive, and only the state the user can see matters.
  FollowLimits(true);
}

}  // namespace window

bool StartWindow(const WindowOptions& options, std::string* error) {
  StopWindow();
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's class is the program's name, not that of the file it runs from
  // (zire-session behind the front); a class the user set is kept.
  setenv("SDL_VIDEO_X11_WMCLASS", "zire", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  int scale = std::max(1, options.scale);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h)) {
      --scale;  // the window fits on the desktop
    }
  }
  WindowState& w = windowState;
  w = WindowState{};
  w.window = SDL_CreateWindow("Zire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (w.window) {
    SDL_SetWindowMinimumSize(w.window, kScreenWidth, kScreenHeight);
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  }
  if (w.renderer) {
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kScreenWidth, kScreenHeight);
  }
  if (!w.texture) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    StopWindow();
    return false;
  }
  SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);
  SDL_StartTextInput();
  AttachBackend({.kind = BackendKind::Window,
                 .pump = window::Pump,
                 .present = window::Present,
                 .delay = window::Delay,
                 .retrace = window::Retrace,
                 .cursorChanged = window::CursorChanged,
                 .title = window::SetTitle,
                 .stop = StopWindow});
  Graphics().dirty = true;
  return true;
}

void StopWindow() {
  WindowState& w = windowState;
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  bool started = w.window != nullptr || SDL_WasInit(SDL_INIT_VIDEO) != 0;
  w = WindowState{};
  if (started) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  if (ActiveBackend().kind == BackendKind::Window) DetachBackend();
}

}  // namespace zire

// The module's one entry, found by name when the program loads the window backend.
extern "C" __attribute__((visibility("default"))) bool ZireStartWindow(int scale,
                                                                       std::string* error) {
  return zire::StartWindow(zire::WindowOptions{scale}, error);
}

// Text and number entry (see entry.h). The prompt window saves what it covers in slot 3.
#include "ui/entry.h"

#include <algorithm>  // std::min, std::max, std::clamp
#include <limits>

#include "device/graphics.h"      // SetColor, SetFillStyle, Bar, OutTextXY
#include "device/keyboard.h"      // KeyPressed, ReadKey
#include "device/mouse.h"         // GetPress, HideMouse, ShowMouse
#include "device/numbers_text.h"  // ReadReal
#include "ui/panels.h"            // DrawWindowFrame, ShadowText, Pause
#include "ui/rounding.h"          // RoundHalfEven
#include "ui/screen_save.h"       // SaveArea, RestoreArea

namespace zire {

namespace {

constexpr int kPromptSlot = 3;

uint8_t UpperCase(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Text without its sign, or empty when the rest is not digits with at most `points` points
// and at least one digit.
std::string_view UnsignedNumber(std::string_view text, int points) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  int digits = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c != '.' || points-- == 0) {
      return {};
    }
  }
  return digits > 0 ? text : std::string_view{};
}

// Opens the prompt window, reads the typed answer and puts the screen back. A prompt too long
// for the window reaches out of it to the right; the saved rectangle is widened to cover it.
std::string Prompt(std::string_view prompt, std::string_view allowed) {
  HideMouse();
  int promptRight = 130 + 8 * static_cast<int>(prompt.size()) + 1;
  SaveArea(115, 215, std::min(639, std::max(525, promptRight)), 265, kPromptSlot);
  DrawWindowFrame(120, 220, 400, 40, 13);
  ShadowText(130, 237, 13, prompt);
  Pause();
  std::string typed = EditLine(prompt, allowed, 255);
  RestoreArea(115, 215, kPromptSlot);
  ShowMouse();
  return typed;
}

}  // namespace

int FieldCapacity(int promptLength) {
  return RoundHalfEven(369 - 8 * promptLength, 8);
}

std::string EditLine(std::string_view prompt, std::string_view allowed, int maxLength) {
  const int length = static_cast<int>(prompt.size());
  const int capacity = FieldCapacity(length);
  const int fieldX = 8 * length + 146;
  std::string text;
  SetFillStyle(SolidFill, 8);
  int buttons = 0;
  int key = ' ';
  do {
    SetColor(11);
    buttons = GetPress().Down();
    key = ' ';
    if (KeyPressed()) {
      key = ReadKey();
      if (!IsCharacterKey(key)) continue;  // an arrow or function key types nothing
      key = UpperCase(static_cast<uint8_t>(key));
      if (allowed.find(static_cast<char>(key)) != std::string_view::npos &&
          static_cast<int>(text.size()) < capacity) {
        text += static_cast<char>(key);
      }
      if (key == kKeyBackspace && !text.empty()) text.pop_back();
      if (fieldX <= 516) {  // a prompt of more than 46 characters leaves no field
        HideMouse();
        Bar(fieldX, 224, 516, 256);
        OutTextXY(fieldX, 237, text);
        ShowMouse();
      }
    }
  } while (buttons != kRightButton && key != kKeyEnter);
  if (buttons != 0) TakePress();
  if (maxLength >= 0 && text.size() > static_cast<size_t>(maxLength)) text.resize(maxLength);
  Pause();
  return text;
}

std::string AskText(std::string_view prompt, std::string_view defaultText, int maxLength) {
  std::string typed = Prompt(prompt, kTextChars);
  if (typed.empty()) return std::string(defaultText);
  if (maxLength >= 0 && typed.size() > static_cast<size_t>(maxLength)) typed.resize(maxLength);
  return typed;
}

double AskReal(std::string_view prompt, double defaultValue) {
  std::string typed = Prompt(prompt, kRealChars);
  return typed.empty() ? defaultValue : TextToReal(typed);
}

float ToSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(v, -kMax, kMax));
}

int16_t AskInteger(std::string_view prompt, int16_t defaultValue) {
  std::string typed = Prompt(prompt, kIntegerChars);
  return typed.empty() ? defaultValue : TextToInteger(typed);
}

double TextToReal(std::string_view text) {
  std::string_view number = UnsignedNumber(text, 1);
  if (number.empty()) return 0;
  double value = 0;
  auto [end, ec] =
      ReadReal(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  if (ec != std::errc{} || end != number.data() + number.size()) return 0;
  return text[0] == '-' && value != 0 ? -value : value;
}

int16_t TextToInteger(std::string_view text) {
  std::string_view number = UnsignedNumber(text, 0);
  if (number.empty()) return 0;
  uint16_t low = 0;  // the value modulo 2^16, however many digits there are
  for (char c : number) low = static_cast<uint16_t>(low * 10u + static_cast<unsigned>(c - '0'));
  if (text[0] == '-') low = static_cast<uint16_t>(-low);
  return static_cast<int16_t>(low);
}

}  // namespace zire

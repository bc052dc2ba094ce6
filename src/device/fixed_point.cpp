// Numbers in fixed point (see fixed_point.h).
#include "device/fixed_point.h"

#include <charconv>  // std::to_chars
#include <cmath>
#include <cstdio>   // std::snprintf
#include <version>  // __cpp_lib_to_chars: a library with to_chars for floating point

namespace zire {

namespace {

// printf's "%.*f" of `value`. std::to_chars writes the same text for a finite number (the
// exact value, rounded to nearest with an exact half to the even digit) without printf's
// parsing of the format and its arithmetic on long digit strings; printf writes the rest (and
// all of it with a library that lacks it, as emscripten's).
std::string PrintedFixed(double value, int decimals) {
#ifdef __cpp_lib_to_chars
  char digits[128];
  if (std::isfinite(value) && decimals >= 0) {
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error == std::errc{}) return std::string(digits, end);
  }
#endif
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (size < 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  return text;
}

// "-0", "-0.000" and the like: a minus sign before nothing but zeros.
bool IsNegativeZeroText(const std::string& text) {
  return !text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos;
}

}  // namespace

std::string FixedPoint(double value, int width, int decimals, ZeroSign zero) {
  if (zero == ZeroSign::PlainExactZero && value == 0) value = 0;  // -0 becomes +0
  std::string text = PrintedFixed(value, decimals);
  if (zero == ZeroSign::Plain && IsNegativeZeroText(text)) text.erase(0, 1);
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string FormatF(float value, int width, int decimals) {
  return FixedPoint(value, width, decimals, ZeroSign::PlainExactZero);  // no "-0.000" for a zero
}

std::string FormatI(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace zire

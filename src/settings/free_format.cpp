// Free-format reading of numbers (see free_format.h).
#include "settings/free_format.h"

#include <cfloat>   // FLT_MAX
#include <cmath>    // std::fabs
#include <cstdlib>  // std::strtod

namespace zire {

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool Refuse(FreeReader& in, std::string_view token, std::string_view what) {
  size_t line = 1;
  for (size_t i = 0; i < in.pos && i < in.text.size(); ++i) line += in.text[i] == '\n';
  in.error =
      "line " + std::to_string(line) + ": '" + std::string(token) + "' is not " + std::string(what);
  return false;
}

// Sign, digits with an optional point (at least one digit), an optional exponent.
// Hexadecimal forms, infinities and NaN are not numbers here.
bool IsDecimalReal(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

std::string_view NextToken(FreeReader& in, bool withinLine) {
  while (in.pos < in.text.size() && IsSeparator(in.text[in.pos]) &&
         !(withinLine && IsLineEnd(in.text[in.pos]))) {
    ++in.pos;
  }
  size_t start = in.pos;
  while (in.pos < in.text.size() && !IsSeparator(in.text[in.pos])) ++in.pos;
  return in.text.substr(start, in.pos - start);
}

void SkipLine(FreeReader& in) {
  size_t end = in.text.find('\n', in.pos);
  in.pos = end == std::string_view::npos ? in.text.size() : end + 1;
}

bool ReadColor(FreeReader& in, uint8_t& value) {
  std::string_view token = NextToken(in);
  value = 0;
  if (token.empty()) return true;
  size_t i = token[0] == '+' || token[0] == '-' ? 1 : 0;
  if (i == token.size()) return Refuse(in, token, "an integer");
  unsigned low = 0;
  for (; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return Refuse(in, token, "an integer");
    low = (low * 10 + static_cast<unsigned>(token[i] - '0')) & 0xFFu;
  }
  if (token[0] == '-') low = (256 - low) & 0xFFu;
  value = static_cast<uint8_t>(low);
  return true;
}

bool ParseSingle(std::string_view token, float& value) {
  if (!IsDecimalReal(token)) return false;
  // strtod gives HUGE_VAL past the double range and 0 or a tiny value below it; the program
  // never changes the C locale, so the decimal point is a full stop.
  std::string text(token);
  double number = std::strtod(text.c_str(), nullptr);
  // Below half a step past the largest single the nearest single is that largest one (so the
  // 15 digits written for it read back); beyond, the number has no single value.
  constexpr double kLimit = static_cast<double>(FLT_MAX) + 0x1p103;
  if (!(std::fabs(number) < kLimit)) return false;
  value = std::fabs(number) <= static_cast<double>(FLT_MAX) ? static_cast<float>(number)
                                                            : (number > 0 ? FLT_MAX : -FLT_MAX);
  return true;
}

bool ReadSingle(FreeReader& in, float& value) {
  std::string_view token = NextToken(in);
  value = 0;
  if (token.empty()) return true;
  if (!ParseSingle(token, value)) return Refuse(in, token, "a number of single precision");
  return true;
}

}  // namespace zire

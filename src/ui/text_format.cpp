// Text formatting (see text_format.h).
#include "ui/text_format.h"

#include <algorithm>  // std::clamp

#include "device/clock.h"        // Now
#include "device/fixed_point.h"  // FixedPoint

namespace zire {

std::string IntText(long n) {
  return IntTextPlain(n) + " ";
}

std::string IntTextPlain(long n) {
  return std::to_string(n);
}

std::string TrimText(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::string RealText(double x, int width, int decimals) {
  return TrimText(FixedPoint(x, std::clamp(width, 0, 255), std::clamp(decimals, 0, 30))) + " ";
}

std::string TwoDigits(int n) {
  std::string digits = std::to_string(n);
  return n >= 0 && n <= 9 ? "0" + digits : digits;
}

std::string ClockText(const DateTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

std::string TimeStamp() {
  DateTime t = Now();
  return "(" + ClockText(t) + "/" + IntTextPlain(t.day) + "." + IntTextPlain(t.month) + "." +
         IntTextPlain(t.year) + ")";
}

}  // namespace zire

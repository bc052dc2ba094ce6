// Small text-formatting functions used to build prompts, labels and listings.
#pragma once

#include <string>
#include <string_view>

#include "device/clock.h"  // DateTime

namespace zire {

std::string IntText(long n);               // "12 ": decimal, one blank after
std::string IntTextPlain(long n);          // "12"
std::string TrimText(std::string_view s);  // without leading and trailing blanks
// x in fixed point with `decimals` decimals (the last one to the nearest, an exact half to
// the even digit), right-aligned in `width`, then leading blanks removed and one blank added:
// RealText(15, 3, 1) is "15.0 ".
std::string RealText(double x, int width, int decimals);
std::string TwoDigits(int n);              // 7 -> "07", 12 -> "12"
std::string ClockText(const DateTime& t);  // "09:05"
std::string TimeStamp();                   // "(09:05/3.7.2004)" from the clock now

}  // namespace zire

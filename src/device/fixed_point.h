// Numbers in fixed point, as every text, file and page of the program writes them.
#pragma once

#include <string>

namespace zire {

// How a text that reads as zero shows a minus sign. printf writes "-0.000" for -0 and for a
// negative number that rounds to zero; some of the program's texts never show it.
enum class ZeroSign {
  AsPrinted,       // "-0.000" wherever printf writes it
  PlainExactZero,  // -0 as "0.000"; a negative number that rounds to zero keeps "-0.000"
  Plain,           // no text that reads as zero has a minus sign
};

// `value` with `decimals` decimals, the last rounded to the nearest (an exact half to the even
// digit), right-aligned in `width` characters and wider when it needs more.
std::string FixedPoint(double value, int width, int decimals, ZeroSign zero = ZeroSign::AsPrinted);
// The same appended to `out`: no text of its own is made, for files of many numbers.
void AddFixedPoint(std::string& out, double value, int width, int decimals,
                   ZeroSign zero = ZeroSign::AsPrinted);

// The number formats of the files the program writes (report, clip file): F(w,d) fixed point
// with d decimals right-aligned in w characters (wider when needed), no "-0.000" for a zero;
// I(w) an integer right-aligned in w characters.
std::string FormatF(float value, int width, int decimals);
std::string FormatI(long value, int width = 0);
// The same appended to `out`.
void AddF(std::string& out, float value, int width, int decimals);
void AddI(std::string& out, long value, int width = 0);

}  // namespace zire

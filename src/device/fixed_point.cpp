// Numbers in fixed point (see fixed_point.h).
#include "device/fixed_point.h"

#include <array>
#include <charconv>  // std::to_chars
#include <cmath>
#include <cstdint>
#include <cstdio>  // std::snprintf
#include <string_view>
#include <version>  // __cpp_lib_to_chars: a library with to_chars for floating point

#include "device/bit_cast.h"

namespace zire {

namespace {

// printf's "%.*f" of `value` where it can be worked out in 128-bit integers: the value
// m 2^e times 10^decimals, m < 2^53 and 10^decimals < 2^30, rounded to the nearest integer
// (an exact half to the even one) and written with the point put back. Nothing where the
// value is not finite, is tiny or large, or asks for more than nine decimals. No table is
// read: std::to_chars reads some 90 KB of them, a page fault for each page it touches in a
// run's first numbers. Appended to `out`; false, with nothing appended, where it cannot.
bool AddScaledFixed(std::string& out, double value, int decimals) {
  constexpr std::array<uint64_t, 10> kPowers = {1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
  if (!std::isfinite(value) || decimals < 0 || decimals > 9) return false;
  __extension__ using Wide = unsigned __int128;
  const auto bits = BitCast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0 && fraction != 0) return false;  // below the normal range
  const uint64_t m = biased == 0 ? 0 : fraction | (uint64_t{1} << 52);
  const int e = biased == 0 ? 0 : biased - 1075;
  const Wide scaled = Wide{m} * kPowers[static_cast<size_t>(decimals)];  // < 2^83
  Wide q = scaled;
  if (e > 40) return false;
  if (e >= 0) {
    q = scaled << e;
  } else if (e >= -127) {
    const int s = -e;
    q = scaled >> s;
    const Wide rest = scaled - (q << s), half = Wide{1} << (s - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  } else {
    return false;
  }
  if ((q >> 64) != 0) return false;
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(q));
  const auto count = static_cast<size_t>(written.ptr - digits);
  const auto places = static_cast<size_t>(decimals);
  if (negative) out += '-';
  if (count <= places) {
    out += '0';
    if (places > 0) out += '.';
    out.append(places - count, '0');
    out.append(digits, count);
  } else {
    out.append(digits, count - places);
    if (places > 0) out.append(1, '.').append(digits + count - places, places);
  }
  return true;
}

// printf's "%.*f" of `value`. std::to_chars writes the same text for a finite number (the
// exact value, rounded to nearest with an exact half to the even digit) without printf's
// parsing of the format and its arithmetic on long digit strings; printf writes the rest (and
// all of it with a library that lacks it, as emscripten's).
void AddPrintedFixed(std::string& out, double value, int decimals) {
  if (AddScaledFixed(out, value, decimals)) return;
#ifdef __cpp_lib_to_chars
  char digits[128];
  if (std::isfinite(value) && decimals >= 0) {
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error == std::errc{}) {
      out.append(digits, end);
      return;
    }
  }
#endif
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (size < 0) return;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(size) + 1);
  std::snprintf(out.data() + start, static_cast<size_t>(size) + 1, "%.*f", decimals, value);
  out.pop_back();  // the terminating zero
}

// "-0", "-0.000" and the like: a minus sign before nothing but zeros.
bool IsNegativeZeroText(std::string_view text) {
  return !text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos;
}

// Blanks before the text that `out` holds from `start` on, up to `width` characters in all.
void AlignRight(std::string& out, size_t start, int width) {
  const size_t length = out.size() - start;
  if (static_cast<int>(length) < width) out.insert(start, static_cast<size_t>(width) - length, ' ');
}

}  // namespace

void AddFixedPoint(std::string& out, double value, int width, int decimals, ZeroSign zero) {
  if (zero == ZeroSign::PlainExactZero && value == 0) value = 0;  // -0 becomes +0
  const size_t start = out.size();
  AddPrintedFixed(out, value, decimals);
  if (zero == ZeroSign::Plain && IsNegativeZeroText(std::string_view(out).substr(start))) {
    out.erase(start, 1);
  }
  AlignRight(out, start, width);
}

std::string FixedPoint(double value, int width, int decimals, ZeroSign zero) {
  std::string text;
  AddFixedPoint(text, value, width, decimals, zero);
  return text;
}

void AddF(std::string& out, float value, int width, int decimals) {
  AddFixedPoint(out, value, width, decimals, ZeroSign::PlainExactZero);  // no "-0.000" for a 0
}

std::string FormatF(float value, int width, int decimals) {
  std::string text;
  AddF(text, value, width, decimals);
  return text;
}

void AddI(std::string& out, long value, int width) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  const size_t start = out.size();
  out.append(digits, written.ptr);
  AlignRight(out, start, width);
}

std::string FormatI(long value, int width) {
  std::string text;
  AddI(text, value, width);
  return text;
}

}  // namespace zire

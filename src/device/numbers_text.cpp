// Real numbers to and from text (see numbers_text.h).
#include "device/numbers_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>  // __cpp_lib_to_chars: a library with to_chars for floating point

namespace zire {

#ifdef __cpp_lib_to_chars

std::from_chars_result ReadReal(const char* first, const char* last, double& value,
                                std::chars_format format) {
  return std::from_chars(first, last, value, format);
}

std::to_chars_result WriteShortest(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

#else

std::from_chars_result ReadReal(const char* first, const char* last, double& value,
                                std::chars_format format) {
  const char* digits = first < last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r')) {
    return {first, std::errc::invalid_argument};
  }
  // strtod would read a hexadecimal number after "0x"; from_chars reads the 0 alone.
  const bool hex = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  std::string text(first, hex ? digits + 1 : last);
  if (format == std::chars_format::fixed) text = text.substr(0, text.find_first_of("eE"));
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc{}};
}

std::to_chars_result WriteShortest(char* first, char* last, float value) {
  char text[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  const size_t length = std::strlen(text);
  if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc{}};
}

#endif

}  // namespace zire

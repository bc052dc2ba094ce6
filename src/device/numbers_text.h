// Real numbers to and from text without locale: std::from_chars and std::to_chars where the
// standard library has them for floating point (libstdc++); emscripten's libc++ 14 has them for
// whole numbers only, and there C's strtod and snprintf stand in, reading and writing the same
// texts.
#pragma once

#include <charconv>

namespace zire {

// As std::from_chars for a double: no blanks or "+" before it, "fixed" without an exponent.
std::from_chars_result ReadReal(const char* first, const char* last, double& value,
                                std::chars_format format = std::chars_format::general);
// As std::to_chars for a float: the shortest text that reads back as the same number.
std::to_chars_result WriteShortest(char* first, char* last, float value);

}  // namespace zire

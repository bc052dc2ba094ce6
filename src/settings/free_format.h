// Free-format reading of numbers from text, as the configuration and radii files are read:
// blanks and line ends before a number are skipped, a number ends at the next blank or line
// end, and the end of the text reads as the number 0. Lines end with LF (device/text_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/text_reader.h"  // TextCursor

namespace zire {

struct FreeReader : TextCursor {
  explicit FreeReader(std::string_view textToRead);
  std::string error;  // what was refused, with its line number
};

// An optional sign and digits; the value keeps its low 8 bits (256 reads as 0, -1 as 255).
// False, with `in.error` set, for anything else.
bool ReadColor(FreeReader& in, uint8_t& value);

// A decimal real (integer, fraction or scientific form) that fits in single precision.
bool ParseSingle(std::string_view token, float& value);
// The next token as ParseSingle reads it; an empty token gives 0. False with `in.error` set.
bool ReadSingle(FreeReader& in, float& value);

}  // namespace zire

// Free-format reading of numbers (see free_format.h).
#include "settings/free_format.h"

#include <cfloat>   // FLT_MAX
#include <cmath>    // std::fabs
#include <cstdlib>  // std::strtod
#include <string>

#include "device/numbers_text.h"  // ReadReal

namespace zire {

namespace {

bool Refuse(FreeReader& in, std::string_view token, std::string_view what) {
  in.error = "line " + std::to_string(in.line) + ": '" + std::string(token) + "' is not " +
             std::string(what);
  return false;
}

}  // namespace

FreeReader::FreeReader(std::string_view textToRead)
    : TextCursor{std::string(textToRead), 0, 1, kLfLines} {}

bool ReadColor(FreeReader& in, uint8_t& value) {
  std::string_view token = in.NextToken();
  value = 0;
  if (token.empty()) return true;
  if (!IsIntegerSyntax(token)) return Refuse(in, token, "an integer");
  unsigned low = 0;
  for (char c : token.substr(token[0] == '+' || token[0] == '-' ? 1 : 0)) {
    low = (low * 10 + static_cast<unsigned>(c - '0')) & 0xFFu;
  }
  if (token[0] == '-') low = (256 - low) & 0xFFu;
  value = static_cast<uint8_t>(low);
  return true;
}

bool ParseSingle(std::string_view token, float& value) {
  if (!IsRealSyntax(token)) return false;
  // from_chars reads the syntax checked above to the same nearest double as strtod, without
  // its slow path for long digit strings; a number past the double's range, which the two
  // report differently, goes to strtod. strtod gives HUGE_VAL past the range and 0 or a tiny
  // value below it; the program never changes the C locale, so the decimal point is a full
  // stop.
  const char* first = token.data() + (token[0] == '+' ? 1 : 0);  // from_chars takes no '+'
  const char* last = token.data() + token.size();
  double number = 0;
  const std::from_chars_result read = ReadReal(first, last, number, std::chars_format::general);
  if (read.ec != std::errc{} || read.ptr != last) {
    number = std::strtod(std::string(token).c_str(), nullptr);
  }
  // Below half a step past the largest single the nearest single is that largest one (so the
  // 15 digits written for it read back); beyond, the number has no single value.
  constexpr double kLimit = static_cast<double>(FLT_MAX) + 0x1p103;
  if (!(std::fabs(number) < kLimit)) return false;
  value = std::fabs(number) <= static_cast<double>(FLT_MAX) ? static_cast<float>(number)
                                                            : (number > 0 ? FLT_MAX : -FLT_MAX);
  return true;
}

bool ReadSingle(FreeReader& in, float& value) {
  std::string_view token = in.NextToken();
  value = 0;
  if (token.empty()) return true;
  if (!ParseSingle(token, value)) return Refuse(in, token, "a number of single precision");
  return true;
}

}  // namespace zire

// Reading the model's text files (see reader.h).
#include "model/reader.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "device/failure.h"
#include "device/files.h"
#include "device/numbers_text.h"  // ReadReal

namespace zire {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// std::from_chars takes a leading minus but no plus, so "+5" has to lose its sign before it is
// converted. Only one plus goes, which is why the syntax is checked first.
std::string_view WithoutPlus(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

// Plain loops: a number field is a few characters, and find_first_not_of searches its set of
// blanks once a character.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Succeeds only when the whole trimmed text is one number; on failure `value` keeps what it held.
bool ParseReal(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!IsRealSyntax(text)) return false;
  text = WithoutPlus(text);
  double v = 0;
  auto [end, ec] = ReadReal(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // A value such as 1e39 fits a double but is refused here, so callers like ReadLatticeConstants
  // can narrow the result to float without overflow.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;  // must fit a 32-bit float
  value = v;
  return true;
}

bool ParseInteger(std::string_view text, long& value) {
  text = TrimBlanks(text);
  // Nine digits reach 999999999 at most, which fits even a 32-bit long, so the sum needs no
  // overflow check. "42" gives 4, then 10 * 4 + 2 = 42. A sign or any other character stops the
  // loop early and leaves the text to the full check below.
  if (!text.empty() && text.size() <= 9) {  // the usual few digits, at once
    long v = 0;
    size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
      v = 10 * v + (text[digits] - '0');
    }
    if (digits == text.size()) {
      value = v;
      return true;
    }
  }
  if (!IsIntegerSyntax(text)) return false;
  text = WithoutPlus(text);
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}

// An empty or unreadable field gives 0, which the caller cannot tell from a written 0; ParseReal
// reports the difference.
double FieldReal(std::string_view text) {
  double v = 0;
  return ParseReal(text, v) ? v : 0.0;
}

long FieldInteger(std::string_view text) {
  long v = 0;
  return ParseInteger(text, v) ? v : 0;
}

void TextReader::Fail(std::string_view what) const {
  fail(name, name + " line " + std::to_string(line) + ": " + std::string(what));
}

double TextReader::ReadReal() {
  std::string_view token = NextToken();
  if (token.empty()) return 0.0;  // the text has ended
  double v = 0;
  // ParseReal fails for bad syntax and for size alike, so the syntax is tested again to choose the
  // message.
  if (!ParseReal(token, v)) Fail(IsRealSyntax(token) ? "number too large!" : "not a number!");
  return v;
}

long TextReader::ReadInteger(long min, long max) {
  const size_t before = pos;
  if (const std::optional<long> v = TakeShortNumber()) {  // the usual number, at once
    if (*v >= min && *v <= max) return *v;
    pos = before;  // out of range: read again below, to fail as any number does
  }
  std::string_view token = NextToken();
  // The end of the text gives 0 whatever `min` and `max` are.
  if (token.empty()) return 0;
  long v = 0;
  if (!ParseInteger(token, v))
    Fail(IsIntegerSyntax(token) ? "number too large!" : "not a whole number!");
  if (v < min || v > max) Fail("number out of range!");
  return v;
}

// The reader is cleared first, so after a false return it holds the name and no text.
bool OpenText(std::string_view dosName, TextReader& reader) {
  reader = TextReader{};
  reader.name = std::string(dosName);
  std::error_code ec;
  fs::path path = ResolvePath(dosName);
  if (!fs::is_regular_file(path, ec)) return false;
  // The name is compared as given, before path resolution, and case matters. Data files come as
  // shared constant text, other files as a string the reader takes over.
  const bool dataFile = dosName.substr(0, 7) == "system\\";
  if (dataFile) {
    std::shared_ptr<const std::string> text = ReadDataFile(path);
    if (!text) return false;
    reader.text.Share(std::move(text));
    return true;
  }
  std::string text;
  if (!ReadWholeFile(path, text)) return false;
  reader.text = std::move(text);
  return true;
}

std::string AtomLineCount(long n) {
  return std::to_string(n) + (n == 1 ? " atom line" : " atom lines");
}

// The six numbers must stand in this order; where the text ends early, the remaining constants
// become 0.
void ReadLatticeConstants(TextReader& in, CellParams& cell) {
  cell.a = static_cast<float>(in.ReadReal());
  cell.b = static_cast<float>(in.ReadReal());
  cell.c = static_cast<float>(in.ReadReal());
  cell.alpha = static_cast<float>(in.ReadReal());
  cell.beta = static_cast<float>(in.ReadReal());
  cell.gamma = static_cast<float>(in.ReadReal());
}

}  // namespace zire

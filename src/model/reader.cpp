// Reading the model's text files (see reader.h).
#include "model/reader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "device/failure.h"
#include "device/files.h"

namespace zire {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsSeparator(char c) {
  return IsBlank(c) || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Length of a run of digits at the start of `text`.
size_t Digits(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

// [+-] digits [. digits] [e [+-] digits], at least one digit before the exponent.
bool IsRealSyntax(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t whole = Digits(text.substr(i));
  i += whole;
  size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = Digits(text.substr(i));
    i += fraction;
  }
  if (whole + fraction == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = Digits(text.substr(i));
    if (exponent == 0) return false;
    i += exponent;
  }
  return i == text.size();
}

// [+-] digits.
bool IsIntegerSyntax(std::string_view text) {
  size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return text.size() > sign && Digits(text.substr(sign)) == text.size() - sign;
}

std::string_view WithoutPlus(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParseReal(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!IsRealSyntax(text)) return false;
  text = WithoutPlus(text);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;  // must fit a 32-bit float
  value = v;
  return true;
}

bool ParseInteger(std::string_view text, long& value) {
  text = TrimBlanks(text);
  if (!IsIntegerSyntax(text)) return false;
  text = WithoutPlus(text);
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}

double FieldReal(std::string_view text) {
  double v = 0;
  return ParseReal(text, v) ? v : 0.0;
}

long FieldInteger(std::string_view text) {
  long v = 0;
  return ParseInteger(text, v) ? v : 0;
}

bool TextReader::AtLineEnd() const {
  return AtEnd() || text[pos] == '\n' || text[pos] == '\r';
}

std::string TextReader::ReadChars(size_t n) {
  size_t start = pos;
  while (pos - start < n && !AtLineEnd()) ++pos;
  return text.substr(start, pos - start);
}

std::string TextReader::ReadRestOfLine() {
  size_t start = pos;
  while (!AtLineEnd()) ++pos;
  std::string rest = text.substr(start, pos - start);
  SkipLineEnd();
  return rest;
}

std::string_view TextReader::PeekRestOfLine() const {
  const size_t start = std::min(pos, text.size());
  size_t end = start;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  return std::string_view(text).substr(start, end - start);
}

void TextReader::SkipLineEnd() {
  if (AtEnd()) return;
  if (text[pos] == '\r') {  // CR LF, or a CR alone
    ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  } else {
    ++pos;
  }
  ++line;
}

bool TextReader::ReadLine(std::string& lineText) {
  if (AtEnd()) return false;
  lineText = ReadRestOfLine();
  return true;
}

std::string_view TextReader::NextToken() {
  for (;;) {
    if (!AtEnd() && IsBlank(text[pos])) {
      ++pos;
    } else if (!AtEnd() && AtLineEnd()) {
      SkipLineEnd();
    } else {
      break;
    }
  }
  size_t start = pos;
  while (!AtEnd() && !IsSeparator(text[pos])) ++pos;
  return std::string_view(text).substr(start, pos - start);
}

void TextReader::Fail(std::string_view what) const {
  fail(name, name + " line " + std::to_string(line) + ": " + std::string(what));
}

double TextReader::ReadReal() {
  std::string_view token = NextToken();
  if (token.empty()) return 0.0;  // the text has ended
  double v = 0;
  if (!ParseReal(token, v)) Fail(IsRealSyntax(token) ? "number too large!" : "not a number!");
  return v;
}

long TextReader::ReadInteger(long min, long max) {
  std::string_view token = NextToken();
  if (token.empty()) return 0;
  long v = 0;
  if (!ParseInteger(token, v))
    Fail(IsIntegerSyntax(token) ? "number too large!" : "not a whole number!");
  if (v < min || v > max) Fail("number out of range!");
  return v;
}

bool OpenText(std::string_view dosName, TextReader& reader) {
  reader = TextReader{};
  reader.name = std::string(dosName);
  std::error_code ec;
  fs::path path = ResolvePath(dosName);
  if (!fs::is_regular_file(path, ec)) return false;
  return ReadWholeFile(path, reader.text);
}

std::string AtomLineCount(long n) {
  return std::to_string(n) + (n == 1 ? " atom line" : " atom lines");
}

void ReadLatticeConstants(TextReader& in, CellParams& cell) {
  cell.a = static_cast<float>(in.ReadReal());
  cell.b = static_cast<float>(in.ReadReal());
  cell.c = static_cast<float>(in.ReadReal());
  cell.alpha = static_cast<float>(in.ReadReal());
  cell.beta = static_cast<float>(in.ReadReal());
  cell.gamma = static_cast<float>(in.ReadReal());
}

}  // namespace zire

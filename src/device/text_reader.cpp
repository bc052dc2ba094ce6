// Reading a text from the front (see text_reader.h).
#include "device/text_reader.h"

#include <algorithm>
#include <bit>  // std::countr_zero

#ifdef __SSE2__
#include <emmintrin.h>  // sixteen characters compared at once
#endif

#include "device/line_feeds.h"

namespace zire {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLineEndChar(char c) {
  return c == '\r' || c == '\n';
}

// Length of a run of digits at the start of `text`.
size_t Digits(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

}  // namespace

bool TextCursor::LineEndAt(size_t at) const {
  if (at >= text.size()) return false;
  if (text[at] == '\n') return true;
  if (text[at] != '\r') return false;
  return rules.crAloneEndsLine || (at + 1 < text.size() && text[at + 1] == '\n');
}

size_t TextCursor::LineEndFrom(size_t at) const {
#ifdef __SSE2__
  // Sixteen characters a step: the CRs and LFs among them as the bits of a mask.
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    auto ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
    for (; ends != 0; ends &= ends - 1) {
      const size_t end = at + static_cast<size_t>(std::countr_zero(ends));
      if (LineEndAt(end)) return end;
    }
  }
#endif
  for (size_t end = at; end < text.size(); ++end) {
    if (static_cast<unsigned char>(text[end]) > '\r') continue;  // most characters, at once
    if (IsLineEndChar(text[end]) && LineEndAt(end)) return end;
  }
  return text.size();
}

bool TextCursor::AtLineEnd() const {
  return AtEnd() || LineEndAt(pos);
}

CursorText& CursorText::operator=(std::string own) {
  Share(std::make_shared<const std::string>(std::move(own)));
  return *this;
}

void CursorText::Share(std::shared_ptr<const std::string> text) {
  owner_ = std::move(text);
  std::string_view::operator=(owner_ ? std::string_view(*owner_) : std::string_view());
}

std::string TextCursor::ReadChars(size_t n) {
  size_t start = pos;
  while (pos - start < n && !AtLineEnd()) ++pos;
  return std::string(text.substr(start, pos - start));
}

std::string TextCursor::ReadRestOfLine() {
  return std::string(TakeRestOfLine());
}

std::string_view TextCursor::TakeRestOfLine() {
  const size_t start = std::min(pos, text.size());
  pos = LineEndFrom(start);
  const std::string_view rest = std::string_view(text).substr(start, pos - start);
  SkipLineEnd();
  return rest;
}

void TextCursor::SkipLine() {
  pos = LineEndFrom(std::min(pos, text.size()));
  SkipLineEnd();
}

std::string_view TextCursor::PeekRestOfLine() const {
  const size_t start = std::min(pos, text.size());
  return std::string_view(text).substr(start, LineEndFrom(start) - start);
}

void TextCursor::SkipLineEnd() {
  if (AtEnd()) return;
  if (text[pos] == '\r') {  // CR LF, or a CR alone
    ++pos;
    if (pos < text.size() && text[pos] == '\n') {
      ++pos;
    } else if (!rules.crAloneEndsLine) {
      return;
    }
  } else {
    ++pos;
  }
  ++line;
}

bool TextCursor::ReadLine(std::string& lineText) {
  if (AtEnd()) return false;
  lineText = ReadRestOfLine();
  return true;
}

void TextCursor::MoveToLineOf(size_t offset) {
  const std::string_view passed = std::string_view(text).substr(
      std::min(pos, text.size()), std::min(offset, text.size()) - std::min(pos, offset));
  if (offset <= text.size()) {
    // Where LF or CR LF ends every line passed, the LFs are counted at once.
    const LineFeeds feeds = CountLineFeeds(passed);
    if (feeds.onlyPairedCr) {
      if (feeds.count == 0) return;
      line += static_cast<int>(feeds.count);
      pos += passed.rfind('\n') + 1;
      return;
    }
  }
  while (!AtEnd()) {
    const size_t end = LineEndFrom(pos);
    if (end >= offset) return;  // the line of `offset` starts here
    pos = end;
    SkipLineEnd();
  }
}

std::string_view TextCursor::NextToken(bool withinLine) {
  for (;;) {
    if (!AtEnd() && IsBlank(text[pos])) {
      ++pos;
    } else if (!AtEnd() && IsLineEndChar(text[pos]) && !withinLine) {
      SkipLineEnd();
    } else {
      break;
    }
  }
  size_t start = pos;
  while (!AtEnd() && !IsBlank(text[pos]) && !IsLineEndChar(text[pos])) ++pos;
  return std::string_view(text).substr(start, pos - start);
}

std::optional<long> TextCursor::TakeShortNumber() {
  size_t at = std::min(pos, text.size());
  while (at < text.size() && IsBlank(text[at])) ++at;
  const size_t first = at;
  long value = 0;
  for (; at < text.size() && at - first < 10 && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = 10 * value + (text[at] - '0');
  }
  const size_t digits = at - first;
  if (digits == 0 || digits > 9) return std::nullopt;
  if (at < text.size() && !IsBlank(text[at]) && !IsLineEndChar(text[at])) return std::nullopt;
  pos = at;
  return value;
}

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

bool IsIntegerSyntax(std::string_view text) {
  size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return text.size() > sign && Digits(text.substr(sign)) == text.size() - sign;
}

std::vector<std::string> SplitLines(std::string_view text, size_t maxLength) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, std::min(end - start, maxLength)));
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace zire

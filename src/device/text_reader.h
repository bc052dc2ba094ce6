// Reading a text from the front, as the program reads its data and settings files: tokens
// between blanks and line ends, fixed columns, whole lines, and the number of the line the
// reading has come to. Which characters end a line and which part the tokens is the text's
// TextRules. A carriage return never becomes part of a token or a field.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zire {

// The lines of a text ended by CR LF, LF or a lone CR (a last line end starts no further
// line), each cut to `maxLength` characters.
std::vector<std::string> SplitLines(std::string_view text,
                                    size_t maxLength = std::string_view::npos);

struct TextRules {
  std::string_view blanks;  // part the tokens of a line: spaces and control characters only
  bool crAloneEndsLine;     // else a CR alone ends the tokens of its line, but not the line
};
// Lines end with CR LF, LF or a CR alone; blanks and tabs part the tokens.
inline constexpr TextRules kCrOrLfLines{" \t", true};
// Lines end with LF (or CR LF); form feeds and vertical tabs part the tokens as well.
inline constexpr TextRules kLfLines{" \t\f\v", false};
// Every blank of a rule is a space or a control character (the token scans rely on it).
constexpr bool BlanksAreSpaceOrControl(const TextRules& rules) {
  for (const char c : rules.blanks) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}
static_assert(BlanksAreSpaceOrControl(kCrOrLfLines) && BlanksAreSpaceOrControl(kLfLines));

// The text a cursor reads, as a view: the cursor's own (a string assigned to it) or one
// shared with every other reader of the same data file. A view alone cannot be assigned, so
// a cursor never reads text that someone else may free.
class CursorText : public std::string_view {
 public:
  CursorText() = default;
  CursorText(std::string own) { *this = std::move(own); }  // NOLINT: a string is made its own
  // Copied, never moved: a moved-from view would outlive the text it showed.
  CursorText(const CursorText&) = default;
  CursorText& operator=(const CursorText&) = default;
  CursorText& operator=(std::string own);
  void Share(std::shared_ptr<const std::string> text);
  // The text's owner, so that it can be held beyond this cursor.
  const std::shared_ptr<const std::string>& Owner() const { return owner_; }

 private:
  std::shared_ptr<const std::string> owner_;
};

struct TextCursor {
  CursorText text;
  size_t pos = 0;
  int line = 1;  // line of `pos`, from 1
  TextRules rules = kCrOrLfLines;

  bool AtEnd() const { return pos >= text.size(); }
  bool AtLineEnd() const;
  // Up to n characters of the current line; never reads past its end.
  std::string ReadChars(size_t n);
  // The rest of the current line; the reader moves to the start of the next line.
  std::string ReadRestOfLine();
  // The rest of the current line, the reader staying where it is.
  std::string_view PeekRestOfLine() const;
  // The rest of the current line as ReadRestOfLine moves past it, without copying it.
  std::string_view TakeRestOfLine();
  // Past the rest of the current line, as ReadRestOfLine moves, without copying it.
  void SkipLine();
  // The next whole line; false at the end of the text.
  bool ReadLine(std::string& lineText);
  // Moves on to the start of the line that holds `offset` (at or after the reader's position;
  // the end of the text for an offset past it), counting the lines passed over.
  void MoveToLineOf(size_t offset);
  // The next token: blanks and line ends before it are passed over, or with `withinLine` only
  // blanks. Empty at the end of the text (or of the line).
  std::string_view NextToken(bool withinLine = false);
  // The next token when it lies on the current line and is one to nine digits: its value,
  // the reader moved past it. Else nothing, and the reader stays where it is.
  std::optional<long> TakeShortNumber();

 private:
  // Blanks are spaces and control characters (see the rules above): any other character is
  // known at one comparison, and the few blanks of a rule are compared in place.
  bool IsBlank(char c) const {
    if (static_cast<unsigned char>(c) > ' ') return false;
    for (const char blank : rules.blanks) {
      if (c == blank) return true;
    }
    return false;
  }
  bool LineEndAt(size_t at) const;
  size_t LineEndFrom(size_t at) const;  // the first line end at or after `at`, or the end
  void SkipLineEnd();                   // at a line end: past it, to the start of the next line
};

// The forms of a number token: [+-] digits [. digits] [e [+-] digits] with at least one digit
// before the exponent, and [+-] digits.
bool IsRealSyntax(std::string_view text);
bool IsIntegerSyntax(std::string_view text);

}  // namespace zire

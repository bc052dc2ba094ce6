// Reading the model's text files: free-format numbers that may continue on the following
// lines, fixed columns, the rest of a line (device/text_reader.h), and whole-field numbers.
// Lines end with CR LF, LF or a CR alone; a carriage return never becomes part of a field.
#pragma once

#include <string>
#include <string_view>

#include "device/text_reader.h"  // TextCursor
#include "model/cell.h"

namespace zire {

struct TextReader : TextCursor {
  std::string name;  // the file as the user knows it ("CELL\QUARTZ.CEL"), for messages

  // Free-format numbers: blanks, tabs and line ends before the number are passed over; a
  // number missing because the text ends reads as 0. Anything else that is not a number
  // fails with a message naming the file and the line.
  double ReadReal();
  long ReadInteger(long min, long max);
  // Fails with "<name> line <line>: <what>".
  [[noreturn]] void Fail(std::string_view what) const;
};

// Reads `path` (resolved from the DOS name) into a reader; false when it cannot be opened.
bool OpenText(std::string_view dosName, TextReader& reader);

// A field without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);
// Numbers of a whole text field: leading and trailing blanks are passed over, the rest must
// be exactly one number; anything else gives false.
bool ParseReal(std::string_view text, double& value);
bool ParseInteger(std::string_view text, long& value);
// The same with 0 for a field that is not a number.
double FieldReal(std::string_view text);
long FieldInteger(std::string_view text);

// "1 atom line", "2 atom lines": how many atom lines a file has, in refusals.
std::string AtomLineCount(long n);

// The six lattice constants a, b, c, alpha, beta, gamma, free format, into `cell`.
void ReadLatticeConstants(TextReader& in, CellParams& cell);

}  // namespace zire

// The cell file as the editor holds it: every value as text, the atom lines in a paged table,
// and the rules that read a cell file into it, change it and write it out again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zire {

inline constexpr int kEditLines = 120;     // atom lines the buffer holds
inline constexpr int kPageLines = 28;      // atom lines a page shows
inline constexpr int kEditPages = 4;       // pages the table reaches (lines 1..112)
inline constexpr size_t kFieldChars = 10;  // characters of one value
inline constexpr size_t kLabelChars = 4;   // characters of a label typed in the table

// One atom line: label, atomic number, x, y, z, B.
using AtomFields = std::array<std::string, 6>;

struct CellEditBuffer {
  std::array<AtomFields, kEditLines + 1> atoms{};  // lines 1..120; slot 0 unused
  std::string a, b, c, alpha, beta, gamma;
  std::string sgnr;   // as found after the keyword, a setting after "/" included
  std::string natom;  // atom count as text
  int16_t count = 0;  // atom lines held
  int16_t page = 1;   // 1..4
  // Lines after the space-group line: notes the cell-file reader passes over. They are not
  // atom lines; they are written back after the space-group line.
  std::vector<std::string> notes;
};

struct EditorState {
  CellEditBuffer buffer;
  std::string EditFileName;  // relative to CELL\ .
  std::string lastSaved;     // the path of the last file the editor wrote ("CELL\X.CEL")
};

EditorState& Editor();
void ResetEditor();

// What reading a file left out.
struct ReadReport {
  bool truncated = false;  // more than 120 atom lines: the first 120 were kept
  int cutValues = 0;       // values longer than 10 characters, kept cut
};

// Fills a fresh buffer from the text of a cell file.
ReadReport ReadCellText(std::string_view text, CellEditBuffer& buffer);

// The text of the file the buffer writes: CR LF line ends, one empty line at the end.
std::string CellText(const CellEditBuffer& buffer);

// Why the cell-file reader would not read the written file as meant, one text per fault
// (labels longer than four characters, values that are not numbers, an atom count that is
// not the number of atom lines); empty when the file is fine.
std::vector<std::string> CellTextProblems(const CellEditBuffer& buffer);

// True when every field of the line is empty or blank.
bool IsEmptyLine(const AtomFields& line);

// Stores a typed value in atom line `line` (1..120), column 1..6 (the label keeps its first
// four characters), raises `count` to the line when the line is not empty, and sets `natom`
// to the number of non-empty lines held, with one blank after it.
void StoreAtomField(CellEditBuffer& buffer, int line, int column, std::string_view value);

// The file a "save as" answer names: ".CEL" appended when it has no ".".
std::string SaveAsName(std::string_view answer);
// The DOS path a name is saved to: "CELL\" in front unless the name holds it already.
std::string CellPath(std::string_view name);

// The file a new structure starts from (the last line without a line end).
inline constexpr std::string_view kNewCellTemplate =
    "CELL    1  1  1  90  90  90\r\nNATOM    1\r\natom   1   0   0   0\r\nRGNR   1";

}  // namespace zire

// The editor's text buffer (see edit_buffer.h).
#include "editor/edit_buffer.h"

#include <algorithm>  // std::replace, std::min
#include <optional>

#include "device/text_reader.h"  // SplitLines
#include "model/cell.h"          // IsUsableBFactor: the Bs a cell file may hold
#include "model/reader.h"        // ParseReal, ParseInteger: what the cell-file reader takes
#include "ui/entry.h"            // IntText

namespace zire {

namespace {

// Made on first use: a run that never edits (a picture, a script without the editor) builds
// none of its 121 lines of fields.
std::optional<EditorState> editorState;

constexpr std::string_view kLineEnd = "\r\n";

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view TrimLeft(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Takes the next blank-separated token off the front of `rest`, cut to 10 characters.
std::string NextToken(std::string_view& rest, ReadReport& report) {
  rest = TrimLeft(rest);
  size_t end = std::min(rest.find(' '), rest.size());
  std::string_view token = rest.substr(0, end);
  rest.remove_prefix(end);
  if (token.size() > kFieldChars) {
    ++report.cutValues;
    token = token.substr(0, kFieldChars);
  }
  return std::string(token);
}

// The line without its keyword: everything up to and including the first blank.
std::string_view AfterKeyword(std::string_view line) {
  size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

// An atom line's six values. The label is normally the first token. When that token ends
// within the first four columns and the fifth is blank, the label is those four columns as
// the cell-file reader takes them, so a label with a blank inside ("O 1") stays one label.
AtomFields AtomFieldsOf(std::string_view line, ReadReport& report) {
  AtomFields fields;
  size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return fields;
  size_t end = std::min(line.find(' ', start), line.size());
  std::string_view rest = line;
  if (end <= kLabelChars && (line.size() <= kLabelChars || line[kLabelChars] == ' ')) {
    fields[0] = std::string(Trim(line.substr(0, kLabelChars)));
    rest.remove_prefix(std::min(line.size(), kLabelChars));
  } else {
    fields[0] = NextToken(rest, report);
  }
  for (size_t i = 1; i < fields.size(); ++i) fields[i] = NextToken(rest, report);
  return fields;
}

bool HoldsGnr(std::string_view line) {
  return line.find("GNR") != std::string_view::npos || line.find("gnr") != std::string_view::npos;
}

int CountAtomLines(const CellEditBuffer& buffer) {
  int n = 0;
  for (int k = 1; k <= buffer.count; ++k) n += IsEmptyLine(buffer.atoms[k]) ? 0 : 1;
  return n;
}

// The written atom line: label, four blanks, the numbers two blanks apart, leading blanks
// removed.
std::string AtomLineText(const AtomFields& f) {
  std::string line = f[0] + "    " + f[1] + "  " + f[2] + "  " + f[3] + "  " + f[4] + "  " + f[5];
  return std::string(TrimLeft(line));
}

bool IsReal(std::string_view text) {
  double v = 0;
  return ParseReal(text, v);
}

bool IsWhole(std::string_view text, long min, long max) {
  long v = 0;
  return ParseInteger(text, v) && v >= min && v <= max;
}

void CheckAtomLine(int k, const AtomFields& f, std::vector<std::string>& problems) {
  static constexpr std::array<const char*, 6> kNames = {"label", "atomic number", "x", "y", "z",
                                                        "B"};
  const std::string atom = "atom " + std::to_string(k) + ": ";
  std::string_view label = Trim(f[0]);
  if (label.size() > kLabelChars) problems.push_back(atom + "label longer than 4 characters");
  if (label.empty()) problems.push_back(atom + "no label");
  if (!IsWhole(f[1], 0, 255)) problems.push_back(atom + "atomic number is not 0..255");
  for (size_t i = 2; i < f.size(); ++i) {
    bool fine = IsReal(f[i]) || (i == 5 && IsBlankText(f[i]));  // B may be left out
    if (!fine) problems.push_back(atom + kNames[i] + " is not a number");
  }
  // A B the file could not be read back with (cell.h).
  if (double b = 0; ParseReal(f[5], b) && !IsUsableBFactor(b)) {
    problems.push_back(atom + "B is not from -10 to 1000");
  }
}

void CheckSpaceGroup(std::string_view sgnr, std::vector<std::string>& problems) {
  size_t slash = sgnr.find('/');
  long number = 0;
  if (!ParseInteger(sgnr.substr(0, slash), number) || number < 1 || number > 230) {
    problems.push_back("sgnr is not a space-group number");
  } else if (slash != std::string_view::npos && !IsWhole(sgnr.substr(slash + 1, 2), 1, 99)) {
    problems.push_back("sgnr: the setting is not a number");
  }
}

}  // namespace

EditorState& Editor() {
  if (!editorState) editorState.emplace();
  return *editorState;
}

void ResetEditor() {
  if (editorState) *editorState = EditorState{};
}

bool IsEmptyLine(const AtomFields& line) {
  return std::all_of(line.begin(), line.end(), [](const std::string& f) { return IsBlankText(f); });
}

ReadReport ReadCellText(std::string_view text, CellEditBuffer& buffer) {
  buffer = CellEditBuffer{};
  ReadReport report;
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) std::replace(line.begin(), line.end(), '\t', ' ');
  if (lines.size() > 0) {
    std::string_view rest = AfterKeyword(lines[0]);
    for (std::string* value :
         {&buffer.a, &buffer.b, &buffer.c, &buffer.alpha, &buffer.beta, &buffer.gamma}) {
      *value = NextToken(rest, report);
    }
  }
  if (lines.size() > 1) {
    std::string_view rest = AfterKeyword(lines[1]);
    buffer.natom = NextToken(rest, report);
  }
  int k = 0;
  bool spaceGroupSeen = false;
  for (size_t i = 2; i < lines.size(); ++i) {
    ++k;
    const std::string& line = lines[i];
    if (spaceGroupSeen) {
      buffer.notes.push_back(line);
    } else if (HoldsGnr(line)) {
      std::string_view rest = AfterKeyword(line);
      buffer.sgnr = NextToken(rest, report);
      spaceGroupSeen = true;
    } else if (k <= kEditLines) {
      buffer.atoms[k] = AtomFieldsOf(line, report);
    } else if (!IsBlankText(line)) {
      report.truncated = true;
    }
  }
  while (!buffer.notes.empty() && IsBlankText(buffer.notes.back())) buffer.notes.pop_back();
  // The space-group line is counted as one of the lines, as a file written here expects.
  int count = spaceGroupSeen ? k - 1 : k;
  buffer.count = static_cast<int16_t>(std::clamp(count, 0, kEditLines));
  buffer.page = 1;
  // The lines kept decide the count a shortened file is written with.
  if (report.truncated) buffer.natom = IntText(CountAtomLines(buffer));
  return report;
}

std::string CellText(const CellEditBuffer& b) {
  std::string text = "CELL  " + std::string(" ") + b.a + "  " + b.b + "  " + b.c + "  " + b.alpha +
                     " " + b.beta + " " + b.gamma;
  text.append(kLineEnd);
  text += "NATOM  " + b.natom;
  text.append(kLineEnd);
  for (int k = 1; k <= b.count; ++k) {
    std::string line = AtomLineText(b.atoms[k]);
    if (line.empty()) continue;
    text += line;
    text.append(kLineEnd);
  }
  text += "RGNR   " + b.sgnr;
  text.append(kLineEnd);
  for (const std::string& note : b.notes) {
    text += note;
    text.append(kLineEnd);
  }
  text.append(kLineEnd);
  return text;
}

std::vector<std::string> CellTextProblems(const CellEditBuffer& b) {
  std::vector<std::string> problems;
  const std::array<std::pair<const char*, const std::string*>, 6> lattice = {{
      {"a", &b.a},
      {"b", &b.b},
      {"c", &b.c},
      {"alpha", &b.alpha},
      {"beta", &b.beta},
      {"gamma", &b.gamma},
  }};
  for (const auto& [name, value] : lattice) {
    if (!IsReal(*value)) problems.push_back(std::string(name) + " is not a number");
  }
  const int written = CountAtomLines(b);
  long natom = 0;
  if (!ParseInteger(b.natom, natom)) {
    problems.push_back("natom is not a number");
  } else if (natom != written) {
    problems.push_back("natom is " + std::to_string(natom) + " but " + std::to_string(written) +
                       " atom lines are written");
  }
  for (int k = 1; k <= b.count; ++k) {
    if (!IsEmptyLine(b.atoms[k])) CheckAtomLine(k, b.atoms[k], problems);
  }
  CheckSpaceGroup(b.sgnr, problems);
  return problems;
}

void StoreAtomField(CellEditBuffer& buffer, int line, int column, std::string_view value) {
  if (line < 1 || line > kEditLines || column < 1 || column > 6) return;
  AtomFields& fields = buffer.atoms[line];
  size_t keep = column == 1 ? kLabelChars : kFieldChars;
  fields[column - 1] = std::string(value.substr(0, std::min(keep, value.size())));
  if (line > buffer.count && !IsEmptyLine(fields)) buffer.count = static_cast<int16_t>(line);
  buffer.natom = IntText(CountAtomLines(buffer));
}

std::string SaveAsName(std::string_view answer) {
  std::string name(answer);
  if (name.find('.') == std::string::npos) name += ".CEL";
  return name;
}

std::string CellPath(std::string_view name) {
  if (name.find("CELL\\") != std::string_view::npos) return std::string(name);
  return "CELL\\" + std::string(name);
}

}  // namespace zire

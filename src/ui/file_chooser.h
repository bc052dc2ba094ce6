// The file chooser: every file matching a pattern in a full-width list of up to four
// columns; the name under the mouse is highlighted and the first click takes it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zire {

inline constexpr int kMaxListedFiles = 151;

// Regular files matching the DOS pattern ("CELL\*.CEL"), without hidden files, as plain
// names sorted by character code; at most kMaxListedFiles (the first ones in that order).
std::vector<std::string> ListFiles(std::string_view pattern);

// Rows of the list: count / 4 to the nearest (halves to even) + 1.
int ListRows(int count);

// Number of the name at screen position (x, y) of a list with `rows` rows, from 1; values
// outside 1..count mean no name.
int NameAt(int x, int y, int rows);

// Lets the user click a name of the files matching `pattern` and stores it in `name`
// (without the folder). Returns false, leaving `name` as it was, when the click is not on a
// name or the name is longer than `maxLength`.
bool ChooseFile(std::string_view pattern, std::string& name, size_t maxLength = 255);

// The names "*.cel" lists: the cell files and the CIF files of CELL\, sorted by character
// code, without hidden files, at most kMaxListedFiles.
std::vector<std::string> ListCellFiles();

// Lists the names of ListCellFiles and returns the clicked one; nothing for a click beside
// the names.
std::optional<std::string> ChooseCellFile();

}  // namespace zire

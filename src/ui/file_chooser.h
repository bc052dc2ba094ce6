// The file chooser: every file matching a pattern in a full-width list of up to four
// columns; the name under the mouse is highlighted and the first click takes it.
#pragma once

#include <cstddef>
#include <filesystem>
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

// Converts the CIF file into CELL\NAME.CEL, makes that the current cell file and loads it like
// any cell file, then tells in the status field how it was converted. A CIF that cannot be
// used leaves everything as it was: its message is shown in a waiting box and the result is
// false (with `showFailure` false, the Failure is passed on instead).
bool OpenCifFile(const std::filesystem::path& cif, bool showFailure);

// Lists the names of ListCellFiles and makes the clicked name the current cell file (a click
// beside the names keeps the current one), marks the atom table as not built, then loads the
// cell file and generates the structure; a chosen CIF is opened by OpenCifFile. The view
// settings stay as they were.
bool OpenCellFile();  // false: nothing chosen and no current file, nothing loaded

}  // namespace zire

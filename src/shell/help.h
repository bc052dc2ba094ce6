// The help viewer: a full-screen window on the paged help text "system\" + name, with the
// buttons "Scroll backward", "Scroll forward", "Goto Page ..." and "Quit".
//
// Help file format: line 1 holds the number of pages. Page N starts after a marker line that
// contains "page N" followed by a blank or the line end, and runs up to the first line that
// contains "------"; neither line is shown. The first line of a page is its title (light
// magenta) followed by an empty row; a line beginning with "*" is an empty row; a line with
// "#" shows the text before it in the colour whose number follows it; every other line is
// shown as it is, in cyan.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zire {

inline constexpr std::string_view kHelpFileName = "zire.hlp";

// The page count of line 1: its leading number; at least 1 (a line that is not a number
// gives 1), at most 32767.
int HelpPageCount(std::string_view firstLine);

// The colour of the text after a "#": up to five characters read as a number 0..15 (blanks
// around it allowed); anything else is 0.
int HelpColourCode(std::string_view afterHash);

// The marker of page N, "page N ", and whether a line (with a blank appended) contains it.
std::string HelpMarker(int page);
bool IsMarkerLine(std::string_view line, int page);

// One row of a page as drawn: its text, colour and row number (1 = title row).
struct HelpRow {
  std::string text;
  int colour = 3;
  int row = 0;
};

// The rows of page `page` from the lines of a help file (line 1 included). `found` tells
// whether the page's marker was found; a missing closing line ends the page at the end of
// the text.
std::vector<HelpRow> HelpPageRows(const std::vector<std::string>& lines, int page, bool* found);

// The lines of "system\" + name, each cut to 255 characters; false when it cannot be read.
bool ReadHelpFile(std::string_view name, std::vector<std::string>& lines);
// The lines of a help file's text, each cut to 255 characters.
std::vector<std::string> HelpLines(std::string_view content);

// The viewer; returns when the user chooses "Quit". A help file that cannot be read is
// reported in a waiting message box and the viewer closes again.
void ShowHelp(std::string_view name);

}  // namespace zire

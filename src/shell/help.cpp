// The help viewer (see help.h).
#include "shell/help.h"

#include <algorithm>
#include <charconv>

#include "device/clock.h"        // Delay
#include "device/files.h"        // ResolvePath, ReadWholeFile
#include "device/graphics.h"     // SetColor, OutTextXY
#include "device/mouse.h"        // WaitForClick, HideMouse, ShowMouse
#include "device/text_reader.h"  // SplitLines
#include "ui/entry.h"            // AskInteger, IntText
#include "ui/message.h"          // ShowProblem
#include "ui/panels.h"           // frames, boxes, viewports
#include "ui/screen_save.h"      // SaveScreenToFiles, LoadScreenFromFiles, DeleteScreenFiles

namespace zire {

namespace {

// Runs a page viewer as a loop: ShowHelp draws a page, NextPage waits for a button and returns the
// next page number, and 0 ends the loop. DrawPage reads the file anew at every turn, so page count
// and text follow the file on disk, and a failed read also ends the loop. Turning lines into rows
// touches no screen and is kept apart from the drawing. The screen is saved before the first frame
// and restored on both ways out.
constexpr size_t kMaxLine = 255;
constexpr std::string_view kPageEnd = "------";
constexpr std::string_view kScreenBase = "v";
// A page turn is paced so that one click turns one page, however fast the page is drawn.
constexpr int kTurnPaceMs = 200;
// What the page's frame holds: rows 1 to 30 from y 75, 73 characters from x 30.
constexpr int kPageRows = 30;
constexpr size_t kRowChars = 73;

// A whole number with optional sign; false for anything else (empty text included).
bool WholeNumber(std::string_view text, long& value) {
  // from_chars takes a minus sign but no plus, so the plus is removed first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12a" is no number.
  return ec == std::errc{} && end == text.data() + text.size();
}

// Strips blanks only, not tabs; the result is a view into s, so it must not outlive that text.
std::string_view Trimmed(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void TextAt(int x, int screenY, int colour, std::string_view text) {
  SetColor(colour);
  OutTextXY(x, Y(screenY), text);
}

void DrawFrameAndButtons() {
  DrawOpeningBox(20, Y(55), 600, 320, 8, 0, 7, 0, "");
  DrawMessageFrame(20, Y(405), 150, 30, 8, 7, 8, 11, "Scroll backward");
  DrawMessageFrame(180, Y(405), 150, 30, 8, 7, 8, 11, "Scroll forward");
  DrawMessageFrame(340, Y(405), 150, 30, 8, 7, 8, 11, "Goto Page ...");
  DrawMessageFrame(510, Y(405), 70, 30, 8, 7, 8, 13, "Quit");
}

// Draws page `page` of the file; false when the file cannot be read any more.
bool DrawPage(std::string_view name, int page, int& pageCount) {
  UseStructureWindow();
  DrawFrameAndButtons();
  // The pointer stays hidden while the page is drawn; both returns below must show it again.
  HideMouse();
  std::vector<std::string> lines;
  if (!ReadHelpFile(name, lines)) {
    ShowMouse();
    return false;
  }
  pageCount = HelpPageCount(lines.empty() ? std::string_view{} : std::string_view(lines[0]));
  TextAt(550, 55, 3, HelpMarker(page));
  bool found = false;
  for (const HelpRow& row : HelpPageRows(lines, page, &found)) {
    // Row numbers only rise, so stopping at the first one past the frame loses no visible row. Row
    // 30 lies at y 365.
    if (row.row > kPageRows) break;  // rows and text end at the frame
    TextAt(30, 10 * row.row + 65, row.colour, std::string_view(row.text).substr(0, kRowChars));
  }
  if (!found) TextAt(30, 10 * 1 + 65, 13, "This page is missing from the help file.");
  ShowMouse();
  return true;
}

enum class HelpAction { None, Back, Forward, Goto, Quit };

// These bounds repeat the button positions of DrawFrameAndButtons, so a button that moves there
// must move here too.
HelpAction ActionAt(int x, int y) {
  if (!(y > 403 && y < 437)) return HelpAction::None;
  if (x > 20 && x < 170) return HelpAction::Back;
  if (x > 180 && x < 330) return HelpAction::Forward;
  if (x > 340 && x < 490) return HelpAction::Goto;
  if (x > 510 && x < 580) return HelpAction::Quit;
  return HelpAction::None;
}

int AskPage(int page, int pageCount) {
  // The cast cannot overflow, as HelpPageCount limits the count to 32767.
  int answer = AskInteger("Goto Page (1-" + IntText(pageCount) + "): ", static_cast<int16_t>(page));
  if (answer > pageCount) answer = pageCount;
  if (answer < 1) answer = 1;
  return answer;
}

// Waits for a click on a button that changes the page or quits; the new page, or 0 to quit.
int NextPage(int page, int pageCount) {
  for (;;) {
    MouseResult click = TakeClick();
    switch (ActionAt(click.x, click.y)) {
      // At the first or last page the click is ignored and the wait goes on, without a redraw.
      case HelpAction::Back:
        if (page > 1) return page - 1;
        break;
      case HelpAction::Forward:
        if (page < pageCount) return page + 1;
        break;
      case HelpAction::Goto:
        return AskPage(page, pageCount);
      case HelpAction::Quit:
        return 0;
      case HelpAction::None:
        break;
    }
  }
}

void CloseViewer() {
  // The files must be loaded before they are deleted.
  LoadScreenFromFiles(kScreenBase);
  DeleteScreenFiles(kScreenBase);
  UseStructureWindow();
}

}  // namespace

int HelpPageCount(std::string_view firstLine) {
  std::string_view text = Trimmed(firstLine);
  size_t end = 0;
  // Only the leading sign and digits count: "12 pages" gives 12, while "-3" is read as -3 and
  // becomes 1.
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  long count = 0;
  if (!WholeNumber(text.substr(0, end), count) || count < 1) return 1;
  return static_cast<int>(std::min(count, 32767L));
}

int HelpColourCode(std::string_view afterHash) {
  long colour = 0;
  // All five characters must be number or blanks: "11   x" gives 11, but "4 tex" gives 0.
  if (!WholeNumber(Trimmed(afterHash.substr(0, 5)), colour)) return 0;
  return colour >= 0 && colour <= 15 ? static_cast<int>(colour) : 0;
}

std::string HelpMarker(int page) {
  return "page " + std::to_string(page) + " ";
}

bool IsMarkerLine(std::string_view line, int page) {
  // The closing blank of the marker keeps "page 1" from matching "page 12".
  return (std::string(line) + " ").find(HelpMarker(page)) != std::string::npos;
}

std::vector<HelpRow> HelpPageRows(const std::vector<std::string>& lines, int page, bool* found) {
  std::vector<HelpRow> rows;
  size_t at = 1;  // line 1 holds the page count
  while (at < lines.size() && !IsMarkerLine(lines[at], page)) ++at;
  if (found) *found = at < lines.size();
  // Reached for a missing page and also for a file of no lines or one line.
  if (at >= lines.size()) return rows;
  int i = 0;
  for (++at; at < lines.size() && lines[at].find(kPageEnd) == std::string::npos; ++at) {
    const std::string& line = lines[at];
    ++i;
    const int colour = i == 1 ? 13 : 3;
    const size_t hash = line.find('#');
    const bool blankRow = !line.empty() && line[0] == '*';
    if (!blankRow && hash == std::string::npos) rows.push_back({line, colour, i});
    // The title has row 1; raising i to 2 here puts the next line in row 3.
    if (i == 1) i = 2;  // the empty row after the title
    if (blankRow) rows.push_back({" ", colour, i});
    if (hash != std::string::npos) {
      // "Note#11" becomes the text "Note" in colour 11; the number itself is not shown.
      rows.push_back(
          {line.substr(0, hash), HelpColourCode(std::string_view(line).substr(hash + 1)), i});
    }
  }
  return rows;
}

bool ReadHelpFile(std::string_view name, std::vector<std::string>& lines) {
  std::string content;
  if (!ReadWholeFile(ResolvePath("system\\" + std::string(name)), content)) return false;
  lines = HelpLines(content);
  return true;
}

std::vector<std::string> HelpLines(std::string_view content) {
  return SplitLines(content, kMaxLine);
}

void ShowHelp(std::string_view name) {
  UseStructureWindow();
  // Must come before the frame is drawn, or CloseViewer would bring back the viewer instead of the
  // screen beneath it.
  SaveScreenToFiles(kScreenBase);
  DrawWindowFrame(5, Y(33), 629, 438, 7);
  int page = 1;
  int pageCount = 1;
  for (;;) {
    // DrawPage also fills pageCount, which NextPage needs for its limits, so it has to run first.
    if (!DrawPage(name, page, pageCount)) {
      ShowProblem("help file " + std::string(name) + " does not exist!");
      break;
    }
    page = NextPage(page, pageCount);
    if (page == 0) break;
    Delay(kTurnPaceMs);
  }
  CloseViewer();
}

}  // namespace zire

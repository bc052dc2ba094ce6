// The file chooser (see file_chooser.h). It draws in the structure window viewport and puts
// the screen and the caller's viewport back before it returns.
#include "ui/file_chooser.h"

#include <algorithm>
#include <optional>

#include "device/files.h"     // FindFiles
#include "device/graphics.h"  // Graphics, SetViewPort, SetColor, OutTextXY
#include "device/mouse.h"     // GetPress, GetMouse, LimitMouse, FreeMouse
#include "ui/entry.h"         // IntText
#include "ui/panels.h"        // DrawWindowFrame, ShadowText, UseStructureWindow, Pause
#include "ui/rounding.h"      // RoundHalfEven
#include "ui/screen_save.h"   // SaveScreenToFiles, LoadScreenFromFiles, DeleteScreenFiles

namespace zire {

namespace {

constexpr int kNameColour = 7;
constexpr int kHighlightColour = 10;  // light green
// A column is 150 pixels wide: longer names are shown cut so they keep out of the next one.
constexpr size_t kShownChars = 18;

struct NameList {
  std::vector<std::string> names;
  int rows = 1;
  int Count() const { return static_cast<int>(names.size()); }
  bool Holds(int n) const { return n >= 1 && n <= Count(); }
};

struct Viewport {
  int left, top, right, bottom;
  bool clip;
};

Viewport CurrentViewport() {
  const GraphicsState& g = Graphics();
  return {g.vpLeft, g.vpTop, g.vpRight, g.vpBottom, g.vpClip};
}

// Name n at its place: column c, row k at screen (50 + 150 (c - 1), 85 + 10 k).
void DrawName(const NameList& list, int n, int colour) {
  int column = (n - 1) / list.rows + 1;
  int row = (n - 1) % list.rows + 1;
  std::string_view name = list.names[static_cast<size_t>(n - 1)];
  SetColor(colour);
  OutTextXY(50 + 150 * (column - 1), 85 + 10 * row - kStructureWindowTop,
            name.substr(0, kShownChars));
}

void DrawList(const NameList& list, bool withHeading) {
  HideMouse();
  DrawWindowFrame(25, 70 - kStructureWindowTop, 590, list.rows * 12 + 25, 14);
  if (withHeading) ShadowText(50, 77 - kStructureWindowTop, 14, IntText(list.Count()) + "files");
  for (int n = 1; n <= list.Count(); ++n) DrawName(list, n, kNameColour);
  LimitMouse(40, 600, 97, list.rows * 10 + 89);
  ShowMouse();
}

// Follows the mouse with the highlight until a button goes down; the number of the name
// under the mouse then, or 0. Nothing is lit at first, so the first name under the mouse
// lights up like any other.
int SelectName(const NameList& list) {
  int highlighted = 0;
  int n = 0;
  int buttons = 0;
  Pause();
  do {
    const MouseResult at = ClickOf(GetPress());
    buttons = at.buttons;
    n = NameAt(at.x, at.y, list.rows);
    if (list.Holds(n) && n != highlighted) {
      HideMouse();
      if (highlighted != 0) DrawName(list, highlighted, kNameColour);
      DrawName(list, n, kHighlightColour);
      ShowMouse();
      highlighted = n;
    }
  } while (buttons == 0);
  TakePress();
  return list.Holds(n) ? n : 0;
}

std::optional<std::string> RunChooser(std::vector<std::string> names, bool withHeading) {
  NameList list;
  list.names = std::move(names);
  list.rows = ListRows(list.Count());
  Viewport caller = CurrentViewport();
  UseStructureWindow();
  SaveScreenToFiles("v");
  DrawList(list, withHeading);
  if (withHeading) Pause();
  int chosen = SelectName(list);
  FreeMouse();
  LoadScreenFromFiles("v");
  DeleteScreenFiles("v");
  SetViewPort(caller.left, caller.top, caller.right, caller.bottom, caller.clip);
  if (chosen == 0) return std::nullopt;
  return list.names[static_cast<size_t>(chosen - 1)];
}

}  // namespace

std::vector<std::string> ListFiles(std::string_view pattern) {
  std::vector<std::string> names;
  for (std::string& name : FindFiles(pattern)) {
    if (name.starts_with('.')) continue;  // hidden
    if (static_cast<int>(names.size()) == kMaxListedFiles) break;
    names.push_back(std::move(name));
  }
  return names;
}

int ListRows(int count) {
  return RoundHalfEven(count, 4) + 1;
}

int NameAt(int x, int y, int rows) {
  int column = (x - 40) / 150 + 1;
  int row = (y - 65) / 10 - 2;
  return row + rows * (column - 1);
}

bool ChooseFile(std::string_view pattern, std::string& name, size_t maxLength) {
  std::optional<std::string> chosen = RunChooser(ListFiles(pattern), true);
  if (!chosen || chosen->size() > maxLength) return false;
  name = *chosen;
  return true;
}

std::vector<std::string> ListCellFiles() {
  std::vector<std::string> names = FindFiles("CELL\\*.CEL");
  std::vector<std::string> cifs = FindFiles("CELL\\*.CIF");
  names.insert(names.end(), cifs.begin(), cifs.end());
  std::sort(names.begin(), names.end());
  std::vector<std::string> listed;
  for (std::string& name : names) {
    if (name.starts_with('.')) continue;  // hidden
    if (static_cast<int>(listed.size()) == kMaxListedFiles) break;
    listed.push_back(std::move(name));
  }
  return listed;
}

std::optional<std::string> ChooseCellFile() {
  return RunChooser(ListCellFiles(), false);
}

}  // namespace zire

// The cell file editor (see editor.h): opening a file into the buffer, the form's clicks, and
// writing the buffer out.
#include "editor/editor.h"

#include <optional>
#include <system_error>

#include "device/clock.h"        // Delay
#include "device/failure.h"      // Failure: the reader's refusal
#include "device/files.h"        // ResolvePath, ReadWholeFile, WriteFileAtomic
#include "device/keyboard.h"     // KeyPressed, ReadKey
#include "device/mouse.h"        // WaitForClickOrKey
#include "editor/edit_buffer.h"  // Editor, ReadCellText, CellText, CellTextProblems
#include "editor/form.h"         // DrawWholeForm, DrawFormOver, DrawValueBoxes, DrawTable
#include "editor/table_mode.h"   // RunTableMode
#include "model/cell.h"          // ReadCellFile: a file is saved only when it loads
#include "model/model.h"         // Model().cellFileName, set by "okay"
#include "model/reader.h"        // TextReader
#include "ui/entry.h"            // AskText, TrimText
#include "ui/file_chooser.h"     // ChooseFile
#include "ui/message.h"          // ShowMessage, ShowDone
#include "ui/panels.h"           // UseStructureWindow

namespace zire {

namespace {

struct Area {
  int x1, x2, y1, y2;  // screen, inclusive
  FormTarget target;
};

constexpr Area kAreas[] = {
    {34, 116, 56, 73, FormTarget::kA},
    {154, 237, 56, 73, FormTarget::kB},
    {274, 356, 56, 73, FormTarget::kC},
    {429, 511, 56, 73, FormTarget::kSgnr},
    {529, 611, 56, 73, FormTarget::kCancel},
    {34, 116, 81, 99, FormTarget::kAlpha},
    {154, 237, 81, 99, FormTarget::kBeta},
    {274, 356, 81, 99, FormTarget::kGamma},
    {429, 511, 81, 99, FormTarget::kNatom},
    {529, 611, 81, 99, FormTarget::kOkay},
    {615, 627, 136, 280, FormTarget::kPreviousPage},
    {615, 627, 281, 424, FormTarget::kNextPage},
    {231, 309, 436, 455, FormTarget::kOpen},
    {329, 411, 436, 455, FormTarget::kSaveAs},
    {429, 511, 436, 455, FormTarget::kSave},
    {529, 611, 436, 455, FormTarget::kNew},
};

// A waiting message. The key that closes it is dropped: the form would take an Enter left
// waiting as the right button and go into table mode.
void Tell(std::string_view text) {
  ShowMessage(text);
  if (KeyPressed()) ReadKey();
}

// The same for what could not be done: a file not read or not written (see ShowProblem).
void TellProblem(std::string_view text, std::string_view fullText = {}) {
  ShowProblem(text, fullText);
  if (KeyPressed()) ReadKey();
}

// Reads "CELL\" + EditFileName into the fresh buffer and shows it. Without a name (a
// structure imported from an XYZ file) the form stays empty.
void ReadEditedFile() {
  EditorState& editor = Editor();
  ReadReport report;
  bool read = false;
  if (!editor.EditFileName.empty()) {
    const std::string path = "CELL\\" + editor.EditFileName;
    const fs::path file = ResolvePath(path);
    std::error_code ec;
    std::string text;
    if (fs::is_regular_file(file, ec) && ReadWholeFile(file, text)) {
      report = ReadCellText(text, editor.buffer);
      read = true;
    } else {
      TellProblem(path + " cannot be opened");
    }
  }
  DrawValueBoxes();
  DrawTable();
  if (!read) return;
  if (report.truncated) Tell("more than 120 atom lines: the first 120 kept");
  if (report.cutValues > 0) Tell("values longer than 10 characters were cut");
}

// Why the cell-file reader would refuse `text` as the file `path`; empty when it loads.
std::string LoadRefusal(const std::string& path, const std::string& text) {
  TextReader in;
  in.name = path;
  in.text = text;
  try {
    ReadCellFile(in);
  } catch (const Failure& failure) {
    return FailureText(failure);
  }
  return "";
}

void EditBox(FormTarget target) {
  std::string* value = BoxValue(target);
  *value = AskText(BoxPrompt(target), *value, static_cast<int>(kFieldChars));
  DrawValueBoxes();
}

void TurnPage(int step) {
  int16_t& page = Editor().buffer.page;
  if (step < 0 && page > 1) --page;
  if (step > 0 && page < kEditPages) ++page;
  DrawTable();
  Delay(1000);
}

void SaveAs() {
  EditorState& editor = Editor();
  std::string answer = AskText("save as: ", editor.EditFileName, 255);
  if (TrimText(answer).empty()) {
    Tell("no file name");
    return;
  }
  SaveCellText(SaveAsName(answer));
}

// The form's clicks until "cancel" or "okay" (nothing returned) or until another file is to
// be opened (its name).
std::optional<std::string> RunForm() {
  EditorState& editor = Editor();
  for (;;) {
    UseStructureWindow();
    ClickOrKey click = WaitForClickOrKey();
    if (click.buttons == kRightButton) {
      RunTableMode();
      continue;
    }
    if (click.buttons != kLeftButton) continue;
    FormTarget target = FormTargetAt(click.x, click.y);
    if (BoxValue(target) != nullptr) {
      EditBox(target);
      continue;
    }
    switch (target) {
      case FormTarget::kPreviousPage:
        TurnPage(-1);
        break;
      case FormTarget::kNextPage:
        TurnPage(+1);
        break;
      case FormTarget::kCancel:
        return std::nullopt;
      case FormTarget::kOkay:
        if (Model().cellFileName != editor.EditFileName) Model().cellFileName = editor.EditFileName;
        return std::nullopt;
      case FormTarget::kOpen: {
        std::string chosen = editor.EditFileName;
        if (ChooseFile("CELL\\*.cel", chosen) && chosen != editor.EditFileName) return chosen;
        break;
      }
      case FormTarget::kSaveAs:
        SaveAs();
        break;
      case FormTarget::kSave:
        SaveCellText(editor.EditFileName);
        break;
      case FormTarget::kNew:
        if (WriteNewCellTemplate()) return std::string("NEW.CEL");
        break;
      default:
        break;
    }
  }
}

}  // namespace

FormTarget FormTargetAt(int x, int y) {
  for (const Area& a : kAreas) {
    if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) return a.target;
  }
  return FormTarget::kNone;
}

TableCell TableCellAt(int x, int y) {
  TableCell cell;
  cell.line = (y - 140) / 10 + 1;
  cell.column = x >= 608 ? 7 : (x - 27) / 100 + 1;
  return cell;
}

// Opening another file ("*.cel", "new") starts over on a fresh buffer over the form shown;
// leaving at any level leaves the editor.
void EditCellFile(std::string name, bool reopen) {
  EditorState& editor = Editor();
  for (;;) {
    editor.buffer = CellEditBuffer{};
    editor.EditFileName = name;
    if (reopen) {
      DrawFormOver();
    } else {
      DrawWholeForm();
    }
    ReadEditedFile();
    std::optional<std::string> other = RunForm();
    if (!other) return;
    name = *other;
    reopen = true;
  }
}

bool SaveCellText(std::string_view name) {
  UseStructureWindow();
  if (TrimText(name).empty()) {
    Tell("no file name: use save as");
    return false;
  }
  const CellEditBuffer& buffer = Editor().buffer;
  // Only a file that loads is written: the buffer stays for correction otherwise.
  const std::string path = CellPath(name);
  constexpr std::string_view kFolder = "CELL\\";
  if (path.compare(0, kFolder.size(), kFolder) != 0 ||
      !StaysInFolder(std::string_view(path).substr(kFolder.size()))) {
    TellProblem(path + ": not a file name");  // a name that leads out of the folder
    return false;
  }
  std::vector<std::string> problems = CellTextProblems(buffer);
  if (!problems.empty()) {
    std::string text = problems.front();
    if (problems.size() > 1) text += " (+" + std::to_string(problems.size() - 1) + " more)";
    text += ": not saved";
    TellProblem(text, path + ": " + text);
    return false;
  }
  const std::string text = CellText(buffer);
  if (std::string refusal = LoadRefusal(path, text); !refusal.empty()) {
    TellProblem(refusal);
    return false;
  }
  std::string error;
  if (!WriteFileAtomic(ResolvePath(path), text, &error)) {
    TellProblem(path + " cannot be written");
    return false;
  }
  // The file chooser lists CELL\*.CEL afresh each time it opens, so the new file is in it.
  Editor().lastSaved = path;
  ShowDone();
  return true;
}

bool WriteNewCellTemplate() {
  UseStructureWindow();
  std::string error;
  if (!WriteFileAtomic(ResolvePath("CELL\\NEW.CEL"), kNewCellTemplate, &error)) {
    TellProblem("CELL\\NEW.CEL cannot be written");
    return false;
  }
  Editor().lastSaved = "CELL\\NEW.CEL";
  return true;
}

}  // namespace zire

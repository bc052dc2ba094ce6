// The PostScript options and their dialog (see options.h).
#include "postscript/options.h"

#include <array>
#include <cstddef>

#include "device/mouse.h"     // HideMouse, ShowMouse, LimitMouse, FreeMouse, WaitForClickOrKey
#include "model/model.h"      // Model().cellFileName
#include "postscript/page.h"  // WritePostScriptPage
#include "render/redraw.h"    // Redraw
#include "ui/entry.h"         // AskText, AskInteger, IntTextPlain
#include "ui/panels.h"        // DrawPanel, CentredText, UseStructureWindow, Pause
#include "ui/screen_save.h"   // SaveArea, RestoreArea
#include "view/view.h"        // View().PostScriptArmed

namespace zire {

namespace {

PsOptions psOptions;

constexpr int kSlot = 2;
constexpr int kRowLeft = 403, kRowRight = 619;  // screen x, exclusive bounds of the rows
constexpr int kRowsTop = 309;                   // screen y above the first row
constexpr int kRowHeight = 20;
constexpr int kRowCount = 6;

// What a row does: the codes the click mapping gives for the rows of the dialog.
enum Row : int {
  kFontSizeRow = 0,
  kLabelsRow = 1,
  kGreyRow = 2,
  kColourRow = 3,
  kCancelRow = 4,
  kStyleRow = 5,
};

std::array<std::string, kRowCount> RowTexts() {
  const PsOptions& o = psOptions;
  return {std::string(PsStyleName(o.PsAtomStyle)),
          "Fontsize " + IntTextPlain(o.PsLabelSize),
          o.PsLabelsOn ? "Labeling" : "No Labels",
          "Black/White",
          "Color",
          "Cancel"};
}

// The six rows in the structure window (their screen y is 25 more).
void DrawRows() {
  const std::array<std::string, kRowCount> texts = RowTexts();
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const int y = 284 + kRowHeight * static_cast<int>(k);
    DrawPanel(kRowLeft, y, 216, 20, 1, 7, 8);
    CentredText(kRowLeft, 620, y + 6, 3, texts[k]);
  }
}

// Whether the screen point lies inside a row (the bounds between rows belong to none).
bool OnRow(int x, int y) {
  if (!(x > kRowLeft && x < kRowRight)) return false;
  if (!(y > kRowsTop && y < kRowsTop + kRowCount * kRowHeight)) return false;
  return (y - kRowsTop) % kRowHeight != 0;
}

// Waits for a click or a key with the pointer on a row; the button plays no part.
int WaitForRow() {
  for (;;) {
    const ClickOrKey press = WaitForClickOrKey();
    if (const int row = PsDialogRowAt(press.x, press.y); row >= 0) return row;
  }
}

// A font of size 0 stops every PostScript reader at the first text, and a negative one
// mirrors the text: an answer below 1 keeps the size there was.
int16_t AskFontSize(int16_t size) {
  const int16_t answer = AskInteger("Fontsize for Autolabeling: ", size);
  return answer >= 1 ? answer : size;
}

// "Black/White" or "Color": the file name, asked with the default name of the cell file.
void AskFileName(bool colour) {
  PsOptions& o = psOptions;
  o.PsFileName = DefaultPsFileName(Model().cellFileName);
  const std::string prompt =
      std::string(colour ? "[Col]" : "[B/W]") + "  Default (" + o.PsFileName + ") :";
  o.PsFileName = WithPsExtension(AskText(prompt, o.PsFileName, 255));
  o.PsInColour = colour;
}

}  // namespace

int PsDialogRowAt(int x, int y) {
  if (!OnRow(x, y)) return -1;
  constexpr std::array<Row, kRowCount> kRowsDown = {kStyleRow, kFontSizeRow, kLabelsRow,
                                                    kGreyRow,  kColourRow,   kCancelRow};
  return kRowsDown[static_cast<std::size_t>((y - kRowsTop) / kRowHeight)];
}

PsOptions& CurrentPsOptions() {
  return psOptions;
}

void ResetPsOptions() {
  psOptions = PsOptions{};
}

void ResetPsViewOptions() {
  const PsOptions start;
  psOptions.PsAtomStyle = start.PsAtomStyle;
  psOptions.PsLabelSize = start.PsLabelSize;
  psOptions.PsLabelsOn = start.PsLabelsOn;
  psOptions.PsHighlightX = start.PsHighlightX;
  psOptions.PsHighlightY = start.PsHighlightY;
}

std::string_view PsStyleName(int style) {
  switch (style) {
    case 1:
      return "spheres";
    case 2:
      return "filled disc";
    case 3:
      return "empty disc";
    default:
      return "";
  }
}

std::string DefaultPsFileName(std::string_view cellFileName) {
  const std::size_t point = cellFileName.find('.');
  std::string name = point == std::string_view::npos
                         ? std::string()
                         : std::string(cellFileName.substr(0, point + 1));
  name += "PS";
  const std::size_t slash = name.find('\\');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name;
}

std::string WithPsExtension(std::string_view name) {
  std::string result(name);
  if (result.find(".PS") == std::string::npos) result += ".PS";
  return result;
}

void PostScriptOptions() {
  HideMouse();
  UseStructureWindow();
  SaveArea(290, 280, 625, 407, kSlot);
  ViewState& v = View();
  PsOptions& o = psOptions;
  v.PostScriptArmed = true;
  for (bool open = true; open;) {
    DrawRows();
    Pause();
    LimitMouse(kRowLeft, kRowRight, kRowsTop + 1, kRowsTop + kRowCount * kRowHeight);
    ShowMouse();
    const int row = WaitForRow();
    switch (row) {
      case kStyleRow:
        o.PsAtomStyle = o.PsAtomStyle >= 3 ? 1 : static_cast<uint8_t>(o.PsAtomStyle + 1);
        break;
      case kFontSizeRow:
        o.PsLabelSize = AskFontSize(o.PsLabelSize);
        break;
      case kLabelsRow:
        o.PsLabelsOn = !o.PsLabelsOn;
        break;
      case kGreyRow:
      case kColourRow:
        FreeMouse();
        AskFileName(row == kColourRow);
        open = false;
        break;
      default:  // kCancelRow
        FreeMouse();
        o.PsFileName = DefaultPsFileName(Model().cellFileName);
        v.PostScriptArmed = false;
        open = false;
        break;
    }
  }
  RestoreArea(290, 280, kSlot);
  Pause();
  // The page is written in the depth order of the last drawing, before the screen picture.
  if (v.PostScriptArmed) {
    WritePostScriptPage();
    Redraw(kRebuild);
  }
}

}  // namespace zire

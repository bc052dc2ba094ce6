// Clip mode (see clip.h).
#include "tools/clip.h"

#include <cstddef>
#include <cstdint>

#include "device/clock.h"        // Delay
#include "device/files.h"        // ResolvePath, WriteFileAtomic
#include "device/fixed_point.h"  // FormatF, FormatI: the number formats of the file
#include "device/mouse.h"        // WaitForClickOrKey
#include "model/model.h"         // Model(): cell, atomTable: element, shown
#include "render/redraw.h"       // Redraw
#include "tools/pick.h"          // PickAtom
#include "ui/message.h"          // FlashMessage, FlashMessageFor, ShowProblem, SavedText
#include "ui/panels.h"           // UseWholeScreen, ShowStatusNote
#include "view/view.h"           // AtomLabel, AtomFractional

namespace zire {

namespace {

// Below this many atoms every clip waits a little, so that the atom is seen to go.
constexpr int kSmallStructure = 100;
constexpr int kClipWaitMs = 500;

// The file so far, made complete with the trailer: written after every clip, so that the
// file on disk is always a whole XYZ file, also when the program ends inside the mode.
bool WriteClipFile(const std::string& atomLines, int count) {
  std::string error;
  if (WriteFileAtomic(ResolvePath(kClipFileName), atomLines + ClipTrailer(count, Model().cell),
                      &error)) {
    return true;
  }
  ShowProblem(std::string(kClipFileName) + " cannot be written");
  return false;
}

// The message field after each writing of the file: its path and how many atoms it holds.
void ShowClipped(int32_t clipped) {
  ShowStatusNote(SavedText(kClipFileName) + ": " + std::to_string(clipped) + " atoms");
}

}  // namespace

std::string ClipAtomLine(int atom) {
  const AtomTable& t = Model().atomTable;
  const auto i = static_cast<std::size_t>(atom);
  const Fractional f = AtomFractional(atom);
  return FormatF(f.x, 8, 4) + FormatF(f.y, 8, 4) + FormatF(f.z, 8, 4) + FormatI(t.element[i], 4) +
         "  " + AtomLabel(atom) + "\r\n";
}

std::string ClipTrailer(int count, const CellParams& cell) {
  std::string text = "[natom a b c alpha beta gamma]\r\n" + FormatI(count);
  text += " ";
  for (float v : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma}) {
    text += FormatF(v, 8, 3);
  }
  return text + "\r\n";
}

void ClipMode() {
  std::string atomLines;
  int32_t clipped = 0;
  if (!WriteClipFile(atomLines, clipped)) return;
  ShowStatusNote("clip: click atoms, Esc ends");
  FlashMessageFor("Click atoms ! Quit clip mode with <ESC> !", 1000);
  AtomTable& table = Model().atomTable;
  for (;;) {
    const ClickOrKey press = WaitForClickOrKey();
    if (press.key == kKeyEscape) break;
    const int atom = PickAtom(press.x, press.y);
    if (atom == 0) break;  // no shown atom left: nothing more can be clipped
    ++clipped;
    table.shown[static_cast<std::size_t>(atom)] = 0;
    atomLines += ClipAtomLine(atom);
    if (!WriteClipFile(atomLines, clipped)) {
      Redraw(kRebuild);
      UseWholeScreen();
      return;
    }
    ShowClipped(clipped);
    Redraw(kRebuild);
    if (table.count < kSmallStructure) Delay(kClipWaitMs);
    UseWholeScreen();
    if (clipped == table.count) break;
  }
  ShowClipped(clipped);
  FlashMessage("Clip mode OFF !");
}

}  // namespace zire

// Picking the atoms of a tool (see pick.h).
#include "tools/pick.h"

#include <string>
#include <vector>

#include "device/clock.h"            // Delay
#include "device/mouse.h"            // WaitForClickOrKey, MoveMouse
#include "model/model.h"             // Model().atomTable: shown
#include "render/render.h"           // ProjectedAtoms
#include "settings/element_table.h"  // ColorOf
#include "ui/message.h"              // FlashMessage, FlashMessageFor
#include "ui/panels.h"               // DrawField, ShadowText, UseStructureWindow
#include "ui/text_format.h"          // IntText, RealText
#include "view/depth.h"              // NearestAtom
#include "view/view.h"               // kPictureLeft, kPictureTop, AtomLabel, AtomFractional

namespace zire {

namespace {

// One click (or Enter at the pointer) in the picture; false when Escape ends the tool. Other
// keys are read and passed over, so that none is left for a later prompt.
bool WaitForPick(ClickOrKey& press) {
  for (;;) {
    press = WaitForClickOrKey();
    if (press.key == kKeyEscape) return false;
    if (press.key == kNoKey || press.key == kKeyEnter) return true;
  }
}

}  // namespace

int PickAtom(int x, int y) {
  ProjectedAtom at;
  const int atom = NearestAtom(ProjectedAtoms(), x, y, &at);
  if (atom != 0) MoveMouse(at.X + kPictureLeft, at.Y + kPictureTop);
  UseStructureWindow();
  return atom;
}

void ShowAtomInfo(int atom) {
  const AtomTable& t = Model().atomTable;
  if (atom < 1 || atom > t.count) return;
  const auto i = static_cast<std::size_t>(atom);
  UseStructureWindow();
  DrawField(360, 0, 275, 20, 0, 7);
  ShadowText(370, 7, ColorOf(t.element[i]), AtomLabel(atom));
  ShadowText(410, 7, 14, IntText(t.element[i]));
  const Fractional f = AtomFractional(atom);
  ShadowText(440, 7, 7, "xyz: " + RealText(f.x, 6, 3) + RealText(f.y, 6, 3) + RealText(f.z, 6, 3));
  Delay(1000);
}

int PickableAtoms(int limit) {
  const AtomTable& t = Model().atomTable;
  std::vector<std::pair<int, int>> places;
  for (const ProjectedAtom& a : ProjectedAtoms()) {
    if (static_cast<int>(places.size()) >= limit) break;
    if (!a.visible || a.index < 1 || a.index > t.count) continue;
    if (t.shown[static_cast<std::size_t>(a.index)] != 1) continue;
    bool known = false;
    for (const auto& p : places) known = known || (p.first == a.X && p.second == a.Y);
    if (!known) places.emplace_back(a.X, a.Y);
  }
  return static_cast<int>(places.size());
}

bool PickDistinctAtoms(std::string_view intro, int count, std::array<int, 3>& atoms) {
  atoms = {};
  if (PickableAtoms(count) < count) {
    FlashMessageFor(kTooFewAtomsText, 1000);
    return false;
  }
  FlashMessage(intro);
  for (int k = 0; k < count; ++k) {
    const std::string number = "Atom " + std::to_string(k + 1);
    for (;;) {
      ClickOrKey press;
      if (!WaitForPick(press)) {
        atoms = {};
        return false;
      }
      const int atom = PickAtom(press.x, press.y);
      if (atom == 0) {  // nothing left to reach: the tool cannot go on
        atoms = {};
        return false;
      }
      bool repeated = false;
      for (int i = 0; i < k; ++i) repeated = repeated || atoms[static_cast<std::size_t>(i)] == atom;
      if (!repeated) {
        atoms[static_cast<std::size_t>(k)] = atom;
        FlashMessage(number + " - okay");
        break;
      }
      FlashMessage(number + " ... AGAIN !!!");
    }
  }
  return true;
}

}  // namespace zire

// Picking the atoms of a tool (see pick.h).
#include "tools/pick.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/clock.h"            // Delay
#include "device/graphics.h"         // Ellipse, SetColor, SetLineStyle, the viewport
#include "device/mouse.h"            // WaitForClickOrKey, MoveMouse, HideMouse, ShowMouse
#include "model/model.h"             // Model().atomTable: shown
#include "render/render.h"           // ProjectedAtoms
#include "settings/element_table.h"  // ColorOf
#include "ui/keep_viewport.h"        // KeepViewport
#include "ui/message.h"              // FlashMessage, FlashMessageFor
#include "ui/panels.h"               // DrawField, ShadowText, UseStructureWindow, UsePictureArea
#include "ui/text_format.h"          // IntText, RealText
#include "view/depth.h"              // NearestAtom
#include "view/view.h"               // kPictureLeft, kPictureTop, AtomLabel, AtomFractional, View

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

// The message field in structure-window coordinates.
constexpr int kFieldLeft = 360, kFieldTop = 0, kFieldRight = 635, kFieldBottom = 20;
// The rings lie this many pixels outside the atom's disc: white, then black.
constexpr int kRingGap = 2;

// The disc radius of `atom` in the last drawing.
int DrawnRadius(int atom) {
  const AtomTable& t = Model().atomTable;
  const auto i = static_cast<std::size_t>(atom);
  const ViewState& v = View();
  return AtomRadius(t.element[i], t.pos[i][0], v.StereoOn ? v.StereoZoom : v.Zoom);
}

}  // namespace

ToolFeedback::ToolFeedback(std::string_view tool) : tool_(tool) {
  KeepViewport keep;
  UseStructureWindow();
  HideMouse();
  field_ = GrabImage(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
  ShowMouse();
}

ToolFeedback::~ToolFeedback() {
  End();
}

void ToolFeedback::Prompt(std::string_view text) {
  ShowStatusNote(tool_ + ": " + std::string(text));
}

void ToolFeedback::Mark(int atom) {
  const AtomTable& t = Model().atomTable;
  if (atom < 1 || atom > t.count) return;
  const std::vector<ProjectedAtom>& drawn = ProjectedAtoms();
  const auto at = std::find_if(drawn.begin(), drawn.end(),
                               [atom](const ProjectedAtom& a) { return a.index == atom; });
  if (at == drawn.end() || !at->visible) return;
  const int r = std::min(DrawnRadius(atom) + kRingGap, kMaxAtomRadius);
  KeepViewport keep;
  UsePictureArea();
  HideMouse();
  const int reach = r + 2;
  const int x1 = std::max(at->X - reach, 0), y1 = std::max(at->Y - reach, 0);
  const int x2 = std::min(at->X + reach, kPictureRight - kPictureLeft);
  const int y2 = std::min(at->Y + reach, kPictureBottom - kPictureTop);
  if (x1 <= x2 && y1 <= y2) {
    rings_.push_back(Covered{x1, y1, GrabImage(x1, y1, x2, y2)});
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(15);
    Ellipse(at->X, at->Y, 0, 360, r, r);
    SetColor(0);
    Ellipse(at->X, at->Y, 0, 360, r + 1, r + 1);
  }
  ShowMouse();
}

void ToolFeedback::End() {
  if (ended_) return;
  ended_ = true;
  KeepViewport keep;
  HideMouse();
  UsePictureArea();
  // The last ring first: each puts back what was there before it.
  for (auto ring = rings_.rbegin(); ring != rings_.rend(); ++ring) {
    PutImageBack(ring->x, ring->y, ring->image);
  }
  rings_.clear();
  UseStructureWindow();
  PutImageBack(kFieldLeft, kFieldTop, field_);
  ShowMouse();
}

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

bool PickDistinctAtoms(std::string_view intro, int count, std::array<int, 3>& atoms,
                       ToolFeedback* feedback) {
  atoms = {};
  if (PickableAtoms(count) < count) {
    FlashMessageFor(kTooFewAtomsText, 1000);
    return false;
  }
  FlashMessage(intro);
  for (int k = 0; k < count; ++k) {
    const std::string number = "Atom " + std::to_string(k + 1);
    if (feedback)
      feedback->Prompt("atom " + std::to_string(k + 1) + " of " + std::to_string(count));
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
        if (feedback) feedback->Mark(atom);
        FlashMessage(number + " - okay");
        break;
      }
      FlashMessage(number + " ... AGAIN !!!");
    }
  }
  return true;
}

}  // namespace zire

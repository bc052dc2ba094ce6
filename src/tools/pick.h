// Picking atoms: the atom under a click and its info in the status strip, and the atoms a
// tool works on: clicks on the picture (any button, or Enter), each answered with a short
// message; an atom already chosen is refused and picked again.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen_save.h"  // ScreenImage: what the marks cover

namespace zire {

// The nearest shown atom of the last drawing to the screen point (x, y), or 0; the pointer
// jumps onto it. Leaves the structure window viewport selected.
int PickAtom(int x, int y);

// The atom's label, element number and fractional coordinates in the info field of the
// status strip, shown for 1000 ms; nothing for 0.
void ShowAtomInfo(int atom);

// How many different atoms clicks can reach in the last drawing, counted up to `limit`:
// shown atoms in view, one per screen position (of atoms drawn on the same pixel only the
// nearest can be picked).
int PickableAtoms(int limit);

// What a tool shows while it works: its prompt in the message field of the status strip
// ("distance: atom 1 of 2") and a ring around every atom it has picked (white inside black,
// seen on every paper and atom colour). End() takes the rings away and puts back what the
// message field showed before the tool began, the screen under them as it was; a tool with a
// result shows it after End(). The end of the object's life ends it too.
class ToolFeedback {
 public:
  explicit ToolFeedback(std::string_view tool);
  ~ToolFeedback();
  ToolFeedback(const ToolFeedback&) = delete;
  ToolFeedback& operator=(const ToolFeedback&) = delete;

  void Prompt(std::string_view text);  // the tool's name, ": " and the text
  void Mark(int atom);                 // a ring where the atom was drawn last
  void End();

 private:
  struct Covered {
    int x = 0, y = 0;  // picture-area coordinates
    ScreenImage image;
  };
  std::string tool_;
  ScreenImage field_;  // the message field before the tool
  std::vector<Covered> rings_;
  bool ended_ = false;
};

// Shows `intro`, then picks `count` (1..3) different atoms into atoms[0..count-1], with
// "Atom k - okay" after each and "Atom k ... AGAIN !!!" for a repeat; `feedback`, when
// given, prompts for each atom ("atom 1 of 2") and marks it once picked. False, with nothing
// picked, when fewer atoms can be reached than needed (a message says so) or when Escape is pressed
// instead of a click.
bool PickDistinctAtoms(std::string_view intro, int count, std::array<int, 3>& atoms,
                       ToolFeedback* feedback = nullptr);

inline constexpr std::string_view kTooFewAtomsText = "Not enough atoms to pick !";

}  // namespace zire

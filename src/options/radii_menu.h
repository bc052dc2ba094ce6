// The menu that loads one of the five radius sets into the element radii, and the prompt for
// the radius factor.
#pragma once

#include <string>

namespace zire {

// The menu of the five sets (structure-window coordinates; the caller sets that viewport):
// returns the chosen set 1..5, or 0 when cancelled with the right button or Enter.
int ChooseRadiiSet();

// The menu, then the loading of the chosen set. A file that cannot give the set leaves the
// radii unchanged and says so in a waiting message.
void LoadRadiiSet();

// "Additional Radius Factor [0.5 ]:" for the current factor 0.5.
std::string RadiusFactorPrompt();
// The prompt; the answer becomes RadiusFactor (an empty answer keeps it).
void AskRadiusFactor();

}  // namespace zire

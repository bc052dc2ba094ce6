// The fixed screen: menu bar with title, star field and exit box; the status strip with its
// clock, file, atoms and message fields; the command column with its nine icon buttons and
// side bars; the stereo and box controls with the colour swatch; the picture frame and the
// bottom button bar. The click regions that make them work are the main loop's.
#pragma once

#include <string_view>

namespace zire {

// What the screen remembers between drawings: the minute the clock field shows.
struct ScreenState {
  int clockMinute = -1;  // -1: no time shown yet
};

ScreenState& FixedScreen();
void ResetScreen();

// The short label in the left box of the menu bar.
inline constexpr std::string_view kMenuLabel = "Zire 1.0";

// The whole screen, from the current paper colour and view flags.
void DrawScreen();

// The pieces. Coordinates inside are whole-screen; everything below the menu bar is drawn in
// the structure window viewport, which the pieces leave set.
void DrawMenuBar();
void DrawCommandColumn();
void DrawCommandIcons();  // the nine icons, cursor hidden while they are drawn
void DrawPictureFrame(int colour);
// Label "Stereo " with grey arrows while stereo is off, "Mono  " with light cyan ones while it
// is on: the label names the mode a click switches to.
void DrawStereoControls(bool stereoOn);
// The colour swatch in `colour`; label "nobox " while the cell box is shown, "box  " while not.
void DrawBoxControls(int colour, bool boxShown);
void DrawBottomBar();
// The time of day as "HH:MM" in the clock field, redrawn only when the minute changed.
void DrawClock();

// The file field of the status strip, redrawn empty, then "file: " + name at (70, 32).
void ShowFileName(std::string_view name);

}  // namespace zire

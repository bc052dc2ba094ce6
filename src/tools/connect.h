// "connect A-B": one styled connection between two clicked atoms, its colour, width and line
// style chosen in a small dialog with a preview.
#pragma once

#include <cstdint>

namespace zire {

// What the dialog has chosen so far.
struct ConnectStyle {
  uint8_t color = 0;      // palette index 0..15
  uint8_t lineStyle = 0;  // 0 solid, 1 dotted, 2 center line, 3 dashed
  uint8_t width = 1;      // width code 1..4
};

// Applies a click at screen point (x, y) to the choice; true when it hit "okay".
bool ApplyConnectClick(ConnectStyle& style, int x, int y);

// Draws the dialog (structure window coordinates) and the preview of a choice.
void DrawConnectDialog();
void DrawConnectPreview(const ConnectStyle& style);

// Picks two atoms, runs the dialog, and puts the connection at the front of ConnectionList.
void ConnectAtoms();

}  // namespace zire

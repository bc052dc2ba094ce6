// Panels, buttons, frames and shadowed text: the drawing primitives every visible element is
// built from, the three fixed viewports, the status text and the standard pause. Coordinates
// are relative to the current viewport; every primitive hides the mouse cursor while it draws.
#pragma once

#include <string_view>

namespace zire {

void FillGreyBar(int x1, int y1, int x2, int y2);  // solid bar in colour 8
void FillBar(int x1, int y1, int x2, int y2, int colour);

void DrawPanel(int x, int y, int w, int h, int thickness, int frameColour, int fillColour);
void DrawButton(int x, int y, int w, int h, int thickness, int frameColour, int fillColour,
                int textColour, std::string_view text);
void DrawSunkenFrame(int x, int y, int w, int h, int thickness);
void DrawBevel(int x, int y, int w, int h, int topLeftColour, int bottomRightColour);
void DrawField(int x, int y, int w, int h, int topLeftColour, int bottomRightColour);
void DrawWindowFrame(int x, int y, int w, int h, int outlineColour);
void DrawMessageFrame(int x, int y, int w, int h, int fillColour, int outlineColour,
                      int frameColour, int textColour, std::string_view text);
void DrawOpeningBox(int x, int y, int w, int h, int fillColour, int outlineColour, int frameColour,
                    int textColour, std::string_view text);

void ShadowText(int x, int y, int colour, std::string_view text);
void ShadowTextVertical(int x, int y, int colour, std::string_view text);
void CentredShadowText(int x1, int x2, int y, int colour, std::string_view text);
void CentredLargeText(int x1, int x2, int y, int colour, std::string_view text);
void CentredText(int x1, int x2, int y, int colour, std::string_view text);

// Left offset of a text of `count` characters `charWidth` pixels wide centred between x1
// and x2; negative when the text is wider than the span.
int CentreOffset(int x1, int x2, int count, int charWidth);

void UseWholeScreen();      // (0, 0)-(639, 479)
void UseStructureWindow();  // (0, 25)-(639, 479), below the menu bar
constexpr int kStructureWindowTop = 25;
// Whole-screen y to structure-window y: the layout gives screen rows; pieces below the menu
// bar are drawn in the structure window.
constexpr int Y(int screenY) {
  return screenY - kStructureWindowTop;
}
void UsePictureArea();  // the picture area (device/picture_area.h), inside the picture frame

void ShowStatusText(std::string_view text);  // the message field of the status strip
// The same from any viewport: the caller's viewport stays selected.
void ShowStatusNote(std::string_view text);
// The characters the message field holds.
inline constexpr int kStatusFieldChars = 33;
void ClearStructureWindow();  // grey below the status strip
void Pause();                 // 1000 ms

}  // namespace zire

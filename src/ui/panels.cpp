// Drawing primitives of the toolkit (see panels.h). Each one hides the cursor around its
// drawing; the mouse driver counts, so a caller that keeps the cursor hidden keeps it so.
#include "ui/panels.h"

#include "device/clock.h"         // Delay
#include "device/graphics.h"      // Bar, Rectangle, LineRel, OutTextXY, ...
#include "device/mouse.h"         // HideMouse, ShowMouse
#include "device/picture_area.h"  // kPictureLeft, kPictureTop, kPictureRight, kPictureBottom
#include "ui/keep_viewport.h"     // KeepViewport
#include "ui/rounding.h"          // RoundHalfEven

namespace zire {

namespace {

// Hides the cursor for the lifetime of the object.
struct CursorHidden {
  CursorHidden() { HideMouse(); }
  ~CursorHidden() { ShowMouse(); }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;
};

void Thickness(int t) {
  SetLineStyle(SolidLn, 0, t);
}

void SolidBar(int x1, int y1, int x2, int y2, int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(x1, y1, x2, y2);
}

void Outline(int x1, int y1, int x2, int y2, int colour) {
  SetColor(colour);
  Rectangle(x1, y1, x2, y2);
}

void TextAt(int x, int y, int colour, std::string_view text) {
  SetColor(colour);
  OutTextXY(x, y, text);
}

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

}  // namespace

int CentreOffset(int x1, int x2, int count, int charWidth) {
  return RoundHalfEven(x2 - x1 - charWidth * count, 2);
}

void FillGreyBar(int x1, int y1, int x2, int y2) {
  FillBar(x1, y1, x2, y2, 8);
}

void FillBar(int x1, int y1, int x2, int y2, int colour) {
  CursorHidden hidden;
  SolidBar(x1, y1, x2, y2, colour);
}

void DrawPanel(int x, int y, int w, int h, int thickness, int frameColour, int fillColour) {
  CursorHidden hidden;
  Thickness(thickness);
  SolidBar(x + 3, y + 3, x + w + 3, y + h + 3, 0);
  Outline(x, y, x + w, y + h, frameColour);
  SolidBar(x + 1, y + 1, x + w - 2, y + h - 2, fillColour);
  SetColor(0);
  MoveTo(x + 1, y + h - 1);  // dark inner edge along the bottom and the right side
  LineRel(w - 2, 0);
  LineRel(0, -h + 2);
}

void DrawButton(int x, int y, int w, int h, int thickness, int frameColour, int fillColour,
                int textColour, std::string_view text) {
  CursorHidden hidden;
  Thickness(thickness);
  SolidBar(x + 3, y + 3, x + w + 3, y + h + 3, 0);
  Outline(x, y, x + w, y + h, frameColour);
  // The two rows and columns inside the frame at the top and left keep what was there.
  SolidBar(x + 3, y + 3, x + w - 1, y + h - 1, fillColour);
  CentredShadowText(x, x + w, y - 4 + h / 2, textColour, text);
}

void DrawSunkenFrame(int x, int y, int w, int h, int thickness) {
  CursorHidden hidden;
  Thickness(thickness);
  SetColor(0);
  MoveTo(x, y + h);
  LineRel(0, -h);
  LineRel(w, 0);
  SetColor(7);
  LineRel(0, h);
  LineRel(-w, 0);
}

void DrawBevel(int x, int y, int w, int h, int topLeftColour, int bottomRightColour) {
  CursorHidden hidden;
  Thickness(NormWidth);
  SetColor(topLeftColour);
  MoveTo(x + 1, y + h - 1);
  LineRel(0, 2 - h);
  LineRel(w - 2, 0);
  SetColor(bottomRightColour);
  LineRel(0, h - 2);
  LineRel(2 - w, 0);
}

void DrawField(int x, int y, int w, int h, int topLeftColour, int bottomRightColour) {
  CursorHidden hidden;
  SolidBar(x, y, x + w, y + h, 8);
  DrawBevel(x, y, w, h, topLeftColour, bottomRightColour);
}

void DrawWindowFrame(int x, int y, int w, int h, int outlineColour) {
  CursorHidden hidden;
  SolidBar(x + 1, y + 1, x + w + 4, y + h + 4, 0);  // shadow
  Thickness(ThickWidth);
  Outline(x, y, x + w, y + h, 8);
  SolidBar(x + 1, y + 1, x + w - 1, y + h - 1, 8);
  Thickness(NormWidth);
  Outline(x - 2, y - 2, x + w + 2, y + h + 2, outlineColour);
  DrawBevel(x, y, w, h, 7, 0);
  DrawSunkenFrame(x + 3, y + 3, w - 6, h - 6, 1);
}

void DrawMessageFrame(int x, int y, int w, int h, int fillColour, int outlineColour,
                      int frameColour, int textColour, std::string_view text) {
  CursorHidden hidden;
  int ty = y + RoundHalfEven(h, 2);
  SolidBar(x + 1, y + 1, x + w + 4, y + h + 4, 0);  // shadow
  Thickness(ThickWidth);
  Outline(x, y, x + w, y + h, frameColour);
  SolidBar(x + 1, y + 1, x + w - 1, y + h - 1, fillColour);
  Thickness(NormWidth);
  Outline(x - 2, y - 2, x + w + 2, y + h + 2, outlineColour);
  CentredShadowText(x, x + w, ty - 3, textColour, text);
  DrawBevel(x, y, w, h, outlineColour, 0);
}

void DrawOpeningBox(int x, int y, int w, int h, int fillColour, int outlineColour, int frameColour,
                    int textColour, std::string_view text) {
  CursorHidden hidden;
  int cy = y + RoundHalfEven(h, 2);
  int step = h / 40;
  Thickness(ThickWidth);
  for (int i = 1; i <= 21; ++i) {  // the box grows from its middle line
    int half = i * step;
    Outline(x, cy - half, x + w, cy + half, frameColour);
    // A box of no height has no inside to fill: only its middle line is drawn.
    if (half > 0) SolidBar(x + 1, cy - half + 1, x + w - 1, cy + half - 1, fillColour);
  }
  int half = 21 * step;
  Thickness(NormWidth);
  Outline(x - 2, cy - half - 2, x + w + 2, cy + half + 2, outlineColour);
  Outline(x + 1, cy - half + 1, x + w - 1, cy + half - 1, outlineColour);
  TextAt(x + 20, cy - 4, textColour, text);
}

void ShadowText(int x, int y, int colour, std::string_view text) {
  CursorHidden hidden;
  TextAt(x + 1, y + 1, 0, text);
  TextAt(x, y, colour, text);
}

void ShadowTextVertical(int x, int y, int colour, std::string_view text) {
  CursorHidden hidden;
  SetTextStyle(0, VertDir, 1);
  TextAt(x + 1, y + 1, 0, text);
  TextAt(x, y, colour, text);
  SetTextStyle(0, HorizDir, 1);
}

void CentredShadowText(int x1, int x2, int y, int colour, std::string_view text) {
  CursorHidden hidden;
  int off = CentreOffset(x1, x2, Length(text), 8);
  TextAt(x1 + off + 2, y + 1, 0, text);
  TextAt(x1 + off + 1, y, colour, text);
}

void CentredLargeText(int x1, int x2, int y, int colour, std::string_view text) {
  CursorHidden hidden;
  SetTextStyle(0, HorizDir, 2);
  int off = CentreOffset(x1, x2, Length(text), 16);
  TextAt(x1 + off + 3, y + 3, 0, text);
  TextAt(x1 + off, y, colour, text);
  SetTextStyle(0, HorizDir, 1);
}

void CentredText(int x1, int x2, int y, int colour, std::string_view text) {
  CursorHidden hidden;
  TextAt(x1 + CentreOffset(x1, x2, Length(text), 8), y, colour, text);
}

void UseWholeScreen() {
  SetViewPort(0, 0, 639, 479, true);
}
void UseStructureWindow() {
  SetViewPort(0, kStructureWindowTop, 639, 479, true);
}
void UsePictureArea() {
  SetViewPort(kPictureLeft, kPictureTop, kPictureRight, kPictureBottom, true);
}

void ShowStatusText(std::string_view text) {
  DrawField(360, 0, 275, 20, 0, 7);
  CentredShadowText(360, 635, 7, 14, text);
}

void ShowStatusNote(std::string_view text) {
  KeepViewport keep;
  UseStructureWindow();
  ShowStatusText(text);
}

void ClearStructureWindow() {
  FillGreyBar(0, 1, 639, 451);
}

void Pause() {
  Delay(1000);
}

}  // namespace zire

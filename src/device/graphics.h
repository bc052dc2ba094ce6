// Graphics: a 640 x 480 framebuffer of palette indices and the drawing operations on it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zire {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Line styles and thicknesses as the drawing code names them.
// Each style is a 16-pixel pattern repeated along the line from its first point, bit 15 first:
// dotted 0xCCCC, center 0xFC78, dashed 0xF8F8; UserBitLn uses the pattern of SetLineStyle.
enum LineStyle : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;

// Fill patterns: empty fills in colour 0, every other pattern fills solid.
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;

// Text directions and the reference point of text (top left).
enum TextDirection : int { HorizDir = 0, VertDir = 1 };

using ScreenPixels = std::array<uint8_t, kScreenWidth * kScreenHeight>;  // palette indices 0..15
// The screen's one set of pixels. Zero-initialised storage of its own: a new process maps its
// pages as they are drawn, not as a copy out of the program file.
extern ScreenPixels gScreenPixels;

// The drawing state: one record, reset by StartGraphics. Not copied: its pixels are the screen.
struct GraphicsState {
  GraphicsState() = default;
  GraphicsState(const GraphicsState&) = delete;
  GraphicsState& operator=(const GraphicsState&) = delete;

  ScreenPixels& pixels = gScreenPixels;
  // Viewport in screen coordinates (inclusive corners) and whether drawing is clipped to it.
  int vpLeft = 0, vpTop = 0, vpRight = kScreenWidth - 1, vpBottom = kScreenHeight - 1;
  bool vpClip = true;
  int color = 15;
  int background = 0;
  int lineStyle = SolidLn;
  unsigned linePattern = 0xFFFF;  // user pattern, unused by the fixed styles
  int thickness = NormWidth;
  int fillColor = 15;
  int curX = 0, curY = 0;  // current position, viewport-relative
  int textDirection = HorizDir;
  int textSize = 1;
  bool dirty = true;  // set by every change of pixels; the window backend presents on it
};

GraphicsState& Graphics();  // the one drawing state
void ResetGraphics();       // defaults: whole-screen viewport, colour 15, solid, size-1 text

int GetMaxX();  // 639
int GetMaxY();  // 479

void SetViewPort(int left, int top, int right, int bottom, bool clip);
void ClearViewPort();  // fill viewport with colour 0, current position (0, 0)
void ClearDevice();    // fill screen with colour 0, current position (0, 0)
void SetColor(int color);
int GetColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int color);  // pattern: only solid fill (1) is used
void MoveTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int left, int top, int right, int bottom);
void Bar(int left, int top, int right, int bottom);
void Arc(int x, int y, int startAngle, int endAngle, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void FloodFill(int x, int y, int borderColor);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);  // viewport-relative; 0 outside the screen
void SetTextStyle(int font, int direction, int charSize);
// Horizontal text has its top left at (x, y). Vertical text reads from bottom to top, each
// glyph turned 90 degrees counter-clockwise; it fills the columns x - 8 * size .. x - 1 and
// the rows y .. y + TextWidth(text) - 1, so its first character is at the bottom.
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// Saved rectangles: ImageSize gives the bytes GetImage needs; PutImage copies back.
// Layout: width and height as 16-bit little-endian numbers, then the rows top to bottom,
// two pixels a byte (left pixel in the high nibble), each row starting on a new byte.
// GetImage reads screen pixels (0 outside the screen); PutImage clips like drawing.
unsigned ImageSize(int left, int top, int right, int bottom);
void GetImage(int left, int top, int right, int bottom, std::vector<uint8_t>& image);
void PutImage(int left, int top, const std::vector<uint8_t>& image);

// The 8 x 8 glyph of a code-page-437 character: 8 rows, bit 7 is the leftmost pixel.
const std::array<uint8_t, 8>& Glyph(uint8_t code);

}  // namespace zire

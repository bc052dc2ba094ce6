// Graphics state: the one drawing state, the viewport, colours, line and fill styles, and
// single pixels.
#include "device/graphics.h"

#include <cstring>  // std::memset
#include <memory>   // std::construct_at, std::destroy_at

#include "device/graphics_internal.h"
#include "device/map_ahead.h"

namespace zire {

ScreenPixels gScreenPixels;

namespace raster {

GraphicsState gState;  // declared in graphics_internal.h for the other graphics files

void SetBytes(uint8_t* at, uint8_t ink, std::size_t count) {
  std::memset(at, ink, count);
}

}  // namespace raster

using namespace raster;

GraphicsState& Graphics() {
  return gState;
}

void ResetGraphics() {
  static const bool mapped = (MapAhead(&gScreenPixels, sizeof gScreenPixels), true);
  (void)mapped;
  std::destroy_at(&gState);
  std::construct_at(&gState);
  gScreenPixels.fill(0);
}

int GetMaxX() {
  return kScreenWidth - 1;
}
int GetMaxY() {
  return kScreenHeight - 1;
}

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  if (left < 0 || top < 0 || right > GetMaxX() || bottom > GetMaxY() || left > right ||
      top > bottom) {
    return;  // an invalid viewport leaves the current one, as the classic library does
  }
  GraphicsState& g = gState;
  g.vpLeft = left;
  g.vpTop = top;
  g.vpRight = right;
  g.vpBottom = bottom;
  g.vpClip = clip;
  g.curX = 0;
  g.curY = 0;
}

void ClearViewPort() {
  GraphicsState& g = gState;
  FillBox(kScreen, {g.vpLeft, g.vpTop, g.vpRight, g.vpBottom}, 0);
  g.curX = 0;
  g.curY = 0;
}

void ClearDevice() {
  gState.pixels.fill(0);
  gState.dirty = true;
  gState.curX = 0;
  gState.curY = 0;
}

void SetColor(int color) {
  gState.color = Ink(color);
}
int GetColor() {
  return gState.color;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
  gState.lineStyle = (style >= SolidLn && style <= UserBitLn) ? style : SolidLn;
  gState.linePattern = pattern & 0xFFFF;
  gState.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetFillStyle(int pattern, int color) {
  gState.fillColor = pattern == EmptyFill ? gState.background : Ink(color);
}

void PutPixel(int x, int y, int color) {
  Plot(ClipBox(), ScreenX(x), ScreenY(y), Ink(color));
}

int GetPixel(int x, int y) {
  const i64 sx = ScreenX(x);
  const i64 sy = ScreenY(y);
  return Contains(kScreen, sx, sy) ? *PixelAt(sx, sy) : 0;
}

}  // namespace zire

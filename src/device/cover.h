// Drawing from the nearest stroke to the farthest. Between StartCover and FinishCover every
// pixel of the clip box takes the first ink it is given and keeps it, so a stroke given later
// lies behind the ones given before; pixels nothing covers take the background at the end.
// A picture painted from the farthest stroke to the nearest comes out the same when its
// strokes are given in the opposite order, each one's own pixels top layer first, and a
// stroke whose box is covered already can be left out. Coordinates are viewport-relative,
// as in graphics.h; nothing outside the clip box is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zire {

// A picture in the current viewport's clip box, nothing covered yet.
void StartCover();
// The same on paper of colour `paper`: the clip box is filled with it first, so that
// FinishCover(paper) has nothing left to fill (cheaper than finding the uncovered pixels).
void StartCover(int paper);

// Every pixel of the box (corners included, any order) that lies in the clip box is covered:
// nothing drawn there can show.
bool CoveredBox(int left, int top, int right, int bottom);

// Every pixel of FillEllipse(x, y, r, r) that lies in the clip box is covered.
bool CoveredDisc(int x, int y, int r);

// Every pixel of the clip box whose centre lies within `reach` of the segment from (x1, y1)
// to (x2, y2) on both axes is covered; a pixel a little farther may count too, never one
// nearer.
bool CoveredNear(double x1, double y1, double x2, double y2, double reach);

void CoverPixel(int x, int y, int color);
// CoverPixel for each point in turn.
void CoverPixels(std::span<const std::array<int, 2>> points, int color);
// CoverPixel(left + i, top + j, color) for each bit 8 j + i (i, j 0..7) set in `pattern`: the
// same pixels, a row of the pattern at a time.
void CoverPattern(int left, int top, uint64_t pattern, int color);

// The filled circle of FillEllipse(x, y, r, r) with a thin outline: inside in `fill`, the
// outline in `outline`.
void CoverDisc(int x, int y, int r, int fill, int outline);

// A line on its underlay: Line thick in `underlay`, then thin in `color` over it, both in
// line style `style` (SetLineStyle's styles without a user pattern).
void CoverLine(int x1, int y1, int x2, int y2, int style, int color, int underlay);

// Fills the pixels of the clip box that nothing covered with `color`; the picture is done.
void FinishCover(int color);

}  // namespace zire

// The rows of a filled ellipse, shared by the ellipses and the covered drawing (see
// graphics_ellipses.cpp for the shape). Only the graphics*.cpp files of this folder include
// this.
#pragma once

#include <algorithm>  // std::min
#include <cstddef>    // std::size_t

#include "device/graphics_internal.h"

namespace zire::raster {

// The radius drawn for a radius argument: its size, at most 16383, which keeps the row
// arithmetic inside 64 bits.
inline i64 ClampedRadius(int r) {
  const i64 v = r < 0 ? -i64{r} : i64{r};
  return std::min<i64>(v, 16383);
}

// The outline pixels of one quadrant row of a filled ellipse: x from inner to outer. The
// inside of the row lies between the two runs: |x| < inner.
struct RowRun {
  i64 inner, outer;
};

// Half-width of row dy (0 <= dy <= ry) of the filled ellipse: the largest x with
// 4 x^2 B^2 + 4 dy^2 A^2 <= A^2 B^2, where A = 2 rx + 1 and B = 2 ry + 1.
i64 RowHalfWidth(i64 rx, i64 ry, i64 dy);

// The runs of rows 0..r of a circle of radius r <= kTabledRadius, made on first use.
inline constexpr i64 kTabledRadius = 256;
const RowRun* CircleRuns(i64 r);

// The rows of one ellipse: circles of the usual radii read their runs from a table; other
// ellipses work them out row by row.
class EllipseRows {
 public:
  EllipseRows(i64 rx, i64 ry)
      : rx_(rx), ry_(ry), table_(rx == ry && ry <= kTabledRadius ? CircleRuns(ry) : nullptr) {}
  i64 Ry() const { return ry_; }
  RowRun Run(i64 dy) const {
    if (table_ != nullptr) return table_[static_cast<std::size_t>(dy)];
    const i64 outer = RowHalfWidth(rx_, ry_, dy);
    if (dy == ry_) return {0, outer};
    return {std::min(outer, RowHalfWidth(rx_, ry_, dy + 1) + 1), outer};
  }

 private:
  i64 rx_, ry_;
  const RowRun* table_;
};

}  // namespace zire::raster

// A cell list: points binned on a grid of cells at least `reach` wide on every axis, so that
// two points closer than `reach` on every axis lie in the same cell or in neighbouring ones.
// Finding the points near each point is then linear in their number, not quadratic.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zire {

using GridPoint = std::array<float, 3>;

class CellGrid {
 public:
  // Points 1..n of `points` (slot 0 unused). A reach that is not a finite number puts every
  // point in one cell; otherwise points with a coordinate that is not finite are left out,
  // and a negative reach leaves out all. There are never more cells than points.
  CellGrid(const std::vector<GridPoint>& points, double reach);

  // Calls visit(j) for every point j > i of the cells around point i, cell after cell and
  // within a cell in ascending order; nothing for a point left out.
  template <typename Visit>
  void ForEachNearAfter(int32_t i, Visit visit) const {
    const int32_t own = cellOf_[static_cast<std::size_t>(i)];
    if (own < 0) return;
    const std::array<int32_t, 3> at = CellAxes(own);
    for (int32_t x = at[0] - 1; x <= at[0] + 1; ++x) {
      if (x < 0 || x >= cells_[0]) continue;
      for (int32_t y = at[1] - 1; y <= at[1] + 1; ++y) {
        if (y < 0 || y >= cells_[1]) continue;
        for (int32_t z = at[2] - 1; z <= at[2] + 1; ++z) {
          if (z < 0 || z >= cells_[2]) continue;
          const auto cell = static_cast<std::size_t>((x * cells_[1] + y) * cells_[2] + z);
          const int32_t* end = members_.data() + start_[cell + 1];
          for (const int32_t* j = std::upper_bound(members_.data() + start_[cell], end, i);
               j != end; ++j) {
            visit(*j);
          }
        }
      }
    }
  }

 private:
  std::array<int32_t, 3> CellAxes(int32_t cell) const;

  std::array<int32_t, 3> cells_{1, 1, 1};  // cells along each axis
  std::vector<int32_t> cellOf_;            // point -> cell, -1 for a point left out
  std::vector<int32_t> start_;             // cell -> its first place in members_; one more
  std::vector<int32_t> members_;           // the points, cell after cell
};

}  // namespace zire

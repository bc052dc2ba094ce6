// The cell list (see cell_grid.h).
#include "tools/cell_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace zire {

namespace {

// Widens the cells a little beyond the reach, so that rounding in finding a point's cell
// never puts two points within reach two cells apart.
constexpr double kWidthMargin = 1e-6;

bool IsFinite(const GridPoint& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

struct Extent {
  std::array<double, 3> low{}, high{};
  std::size_t points = 0;
};

Extent ExtentOf(const std::vector<GridPoint>& points, const std::vector<int32_t>& cellOf) {
  Extent e;
  e.low.fill(std::numeric_limits<double>::infinity());
  e.high.fill(-std::numeric_limits<double>::infinity());
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (cellOf[i] < 0) continue;
    ++e.points;
    for (std::size_t k = 0; k < 3; ++k) {
      e.low[k] = std::min(e.low[k], static_cast<double>(points[i][k]));
      e.high[k] = std::max(e.high[k], static_cast<double>(points[i][k]));
    }
  }
  return e;
}

// Cells along each axis: as many as fit cells `width` wide, at most one a point in all.
std::array<int32_t, 3> CellCounts(const Extent& e, double width) {
  std::array<double, 3> count{1, 1, 1};
  const auto most = static_cast<double>(std::max<std::size_t>(e.points, 1));
  for (std::size_t k = 0; k < 3; ++k) {
    const double span = e.high[k] - e.low[k];
    if (span > 0 && width > 0) count[k] = std::clamp(std::floor(span / width), 1.0, most);
  }
  while (count[0] * count[1] * count[2] > most) {
    const auto k =
        static_cast<std::size_t>(std::max_element(count.begin(), count.end()) - count.begin());
    count[k] = std::max(1.0, std::floor(count[k] / 2));
  }
  return {static_cast<int32_t>(count[0]), static_cast<int32_t>(count[1]),
          static_cast<int32_t>(count[2])};
}

}  // namespace

CellGrid::CellGrid(const std::vector<GridPoint>& points, double reach) {
  const bool oneCell = !std::isfinite(reach);
  cellOf_.assign(points.size(), -1);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (oneCell || (reach >= 0 && IsFinite(points[i]))) cellOf_[i] = 0;
  }
  const Extent extent = ExtentOf(points, cellOf_);
  if (!oneCell) cells_ = CellCounts(extent, reach * (1 + kWidthMargin));
  std::array<double, 3> width{};
  for (std::size_t k = 0; k < 3; ++k) width[k] = (extent.high[k] - extent.low[k]) / cells_[k];
  const auto cellCount = static_cast<std::size_t>(cells_[0] * cells_[1] * cells_[2]);
  start_.assign(cellCount + 1, 0);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (cellOf_[i] < 0) continue;
    std::array<int32_t, 3> at{};
    for (std::size_t k = 0; k < 3; ++k) {
      if (cells_[k] == 1) continue;
      const double place = std::floor((points[i][k] - extent.low[k]) / width[k]);
      at[k] = std::min(cells_[k] - 1, static_cast<int32_t>(place));
    }
    cellOf_[i] = (at[0] * cells_[1] + at[1]) * cells_[2] + at[2];
    ++start_[static_cast<std::size_t>(cellOf_[i]) + 1];
  }
  for (std::size_t c = 1; c <= cellCount; ++c) start_[c] += start_[c - 1];
  members_.resize(static_cast<std::size_t>(start_[cellCount]));
  std::vector<int32_t> next(start_.begin(), start_.end() - 1);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (cellOf_[i] < 0) continue;
    members_[static_cast<std::size_t>(next[static_cast<std::size_t>(cellOf_[i])]++)] =
        static_cast<int32_t>(i);
  }
}

std::array<int32_t, 3> CellGrid::CellAxes(int32_t cell) const {
  return {cell / (cells_[1] * cells_[2]), cell / cells_[2] % cells_[1], cell % cells_[2]};
}

}  // namespace zire

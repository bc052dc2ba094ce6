// A structure of about 110 000 atoms: bench/data/LTN_SIZE.CEL (a synthetic stand-in of the
// size of zeolite LTN, 2304 atoms in the cell) over the cells 0..4, 0..4, 0..3, opened with
// the default settings. The rotation step as a click gives it, and its parts: the turn of
// the coordinates, the depth sort after the turn, the projection, and the drawing without a
// turn (projection included); the first depth sort of a freshly built table; and the
// bond-length search over the block and over single cells and smaller blocks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench_dir.h"
#include "device/graphics.h"
#include "model/bond_lists.h"
#include "model/cell.h"
#include "model/generate.h"
#include "model/model.h"
#include "model/spacegroup.h"
#include "render/redraw.h"
#include "render/render.h"
#include "settings/element_table.h"
#include "settings/settings.h"
#include "shell/state.h"  // ResetState
#include "tools/bonds.h"
#include "view/depth.h"
#include "view/view.h"

namespace zire {
namespace {

constexpr float kCellEdge = 36.93f;  // Angstrom: fractional separations times this

// Opens LTN_SIZE.CEL over `range` into a fresh state and draws it once.
void OpenLarge(const bench::BenchDir& dir, CellRange range) {
  std::filesystem::copy_file(ZIRE_BENCH_DATA_DIR "/LTN_SIZE.CEL",
                             dir.path / "CELL" / "LTN_SIZE.CEL",
                             std::filesystem::copy_options::overwrite_existing);
  ResetState();
  ReadSettingsFile();
  Model().cellFileName = "LTN_SIZE.CEL";
  OrFail(LoadCellFile());
  Model().cellRange = range;
  OrFail(ReadSpaceGroupBlock());
  SetupCentring();
  OrFail(GenerateCell());
  Redraw(kRebuild);
}

constexpr CellRange kLargeBlock{0, 4, 0, 4, 0, 3};

void Count(benchmark::State& state) {
  state.counters["atoms"] = Model().atomTable.count;
}

// A click on a rotation button: turn about the vertical axis, sort, draw.
void BM_LargeRotationStep(benchmark::State& state) {
  bench::BenchDir dir;
  OpenLarge(dir, kLargeBlock);
  int sense = kTurnNegative;
  for (auto _ : state) {
    Redraw(kRotateVertical, kNoShift, sense);
    sense = sense == kTurnNegative ? kTurnPositive : kTurnNegative;
  }
  Count(state);
}
BENCHMARK(BM_LargeRotationStep)->Unit(benchmark::kMillisecond);

void BM_LargeTurn(benchmark::State& state) {
  bench::BenchDir dir;
  OpenLarge(dir, kLargeBlock);
  int sense = kTurnNegative;
  for (auto _ : state) {
    RotateView(kRotateVertical, sense, CurrentSettings().RotationAngle);
    sense = sense == kTurnNegative ? kTurnPositive : kTurnNegative;
  }
  Count(state);
}
BENCHMARK(BM_LargeTurn)->Unit(benchmark::kMillisecond);

void BM_LargeSortAfterStep(benchmark::State& state) {
  bench::BenchDir dir;
  OpenLarge(dir, kLargeBlock);
  int sense = kTurnNegative;
  for (auto _ : state) {
    RotateView(kRotateVertical, sense, CurrentSettings().RotationAngle);
    SortAtomsByDepth();
    sense = sense == kTurnNegative ? kTurnPositive : kTurnNegative;
  }
  Count(state);
}
BENCHMARK(BM_LargeSortAfterStep)->Unit(benchmark::kMillisecond);

// What the drawing's projection does for every atom.
void BM_LargeProject(benchmark::State& state) {
  bench::BenchDir dir;
  OpenLarge(dir, kLargeBlock);
  const AtomTable& t = Model().atomTable;
  std::vector<ProjectedPoint> points(static_cast<size_t>(t.count) + 1);
  for (auto _ : state) {
    for (size_t i = 1; i <= static_cast<size_t>(t.count); ++i) {
      points[i] = ProjectPoint(t.pos[i], View().Zoom, 0);
    }
    benchmark::DoNotOptimize(points.data());
  }
  Count(state);
}
BENCHMARK(BM_LargeProject)->Unit(benchmark::kMillisecond);

void BM_LargeDrawOnly(benchmark::State& state) {
  bench::BenchDir dir;
  OpenLarge(dir, kLargeBlock);
  for (auto _ : state) DrawStructure(kNoRotation, kNoShift);
  Count(state);
}
BENCHMARK(BM_LargeDrawOnly)->Unit(benchmark::kMillisecond);

// The table built anew from the generated atoms, in generation order, and sorted once: what
// opening the structure does before its first drawing.
void BM_LargeBuildAndFirstSort(benchmark::State& state) {
  bench::BenchDir dir;
  OpenLarge(dir, kLargeBlock);
  for (auto _ : state) {
    Model().atomTable.built = false;
    BuildAtomTable();
    SortAtomsByDepth();
  }
  Count(state);
}
BENCHMARK(BM_LargeBuildAndFirstSort)->Unit(benchmark::kMillisecond);

// Bonds of 1.6 +- 0.1 Angstrom among all atoms of cells 0..n, 0..n, 0..n (n = the argument;
// 0 for the large block).
void BM_BondSearchLtnSize(benchmark::State& state) {
  bench::BenchDir dir;
  const auto n = static_cast<float>(state.range(0));
  OpenLarge(dir, n > 0 ? CellRange{0, n, 0, n, 0, n} : kLargeBlock);
  size_t bonds = 0;
  for (auto _ : state) {
    Bonds().bondList.clear();
    AddBondsAtSeparation(1.6f / kCellEdge, 0.1f / kCellEdge);
    bonds = Bonds().bondList.size();
  }
  Count(state);
  state.counters["bonds"] = static_cast<double>(bonds);
}
BENCHMARK(BM_BondSearchLtnSize)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zire

// GenerateCell for blocks of cells, and for cells of many sites: the search for distinct
// sites grows with the number of sites, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_dir.h"
#include "device/files.h"
#include "model/cell.h"
#include "model/generate.h"
#include "model/model.h"
#include "model/spacegroup.h"

namespace zire {
namespace {

using bench::BenchDir;

// Loads a bundled cell file, then generates `range` again and again; the scratch file of
// the operators is rewritten outside the timing.
void GenerateRange(benchmark::State& state, const char* cellFile, CellRange range) {
  BenchDir dir;
  ResetModel();
  Model().cellFileName = cellFile;
  OrFail(LoadCellFile());
  Model().cellRange = range;
  for (auto _ : state) {
    state.PauseTiming();
    OrFail(ReadSpaceGroupBlock());
    SetupCentring();
    state.ResumeTiming();
    OrFail(GenerateCell());
    benchmark::DoNotOptimize(Model().genAtoms.data());
  }
  state.counters["atoms"] = static_cast<double>(Model().genAtoms.size());
  state.counters["sites"] = Model().cell.ncell;
  ResetModel();
}

// Spinel, 56 atoms in the cell (Fd-3m, 192 operations): 3 x 3 x 3 cells give 1629 atoms.
void BM_GenerateSpinelBlock(benchmark::State& state) {
  GenerateRange(state, "SPINEL.CEL", {0, 3, 0, 3, 0, 3});
}
BENCHMARK(BM_GenerateSpinelBlock)->Unit(benchmark::kMillisecond);

// Quartz, 9 atoms in the cell: 7 x 7 x 6 cells, about 2300 atoms.
void BM_GenerateQuartzToCapacity(benchmark::State& state) {
  GenerateRange(state, "QUARTZ.CEL", {0, 7, 0, 7, 0, 6});
}
BENCHMARK(BM_GenerateQuartzToCapacity)->Unit(benchmark::kMillisecond);

// The default single cell of spinel, for comparison.
void BM_GenerateSpinelCell(benchmark::State& state) {
  GenerateRange(state, "SPINEL.CEL", {0, 1, 0, 1, 0, 1});
}
BENCHMARK(BM_GenerateSpinelCell)->Unit(benchmark::kMillisecond);

// N atoms at random places of a P 1 cell (a fixed seed), each one site of the cell: the work
// of the site search alone, for N from 2 000 to 32 000.
void BM_GenerateManySites(benchmark::State& state) {
  BenchDir dir;
  const auto n = static_cast<int>(state.range(0));
  std::string text = "CELL 60 60 60 90 90 90\r\nNATOM " + std::to_string(n) + "\r\n";
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return 0.05 + 0.9 * static_cast<double>(seed >> 8) / 16777216.0;
  };
  for (int i = 0; i < n; ++i) {
    text += "C    6 " + std::to_string(next()) + " " + std::to_string(next()) + " " +
            std::to_string(next()) + " 0\r\n";
  }
  text += "RGNR 1\r\n";
  std::string error;
  WriteFileAtomic(dir.path / "CELL" / "MANY.CEL", text, &error);
  GenerateRange(state, "MANY.CEL", {0, 1, 0, 1, 0, 1});
  state.SetComplexityN(n);
}
BENCHMARK(BM_GenerateManySites)
    ->RangeMultiplier(4)
    ->Range(2000, 32000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zire

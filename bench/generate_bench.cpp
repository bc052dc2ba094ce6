// GenerateCell for ranges of cells that fill the atom list up to near its capacity.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "device/files.h"
#include "model/cell.h"
#include "model/generate.h"
#include "model/model.h"
#include "model/spacegroup.h"

namespace zire {
namespace {

namespace fs = std::filesystem;

// A working directory with the bundled data, removed at the end.
struct BenchDir {
  BenchDir() {
    path = fs::temp_directory_path() / ("zire-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
    fs::copy(ZIRE_DATA_DIR, path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(path / "REPORT");
    SetWorkDir(path);
  }
  ~BenchDir() {
    SetWorkDir(".");
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Loads a bundled cell file, then generates `range` again and again; the scratch file of
// the operators is rewritten outside the timing.
void GenerateRange(benchmark::State& state, const char* cellFile, CellRange range) {
  BenchDir dir;
  ResetModel();
  Model().cellFileName = cellFile;
  LoadCellFile();
  Model().cellRange = range;
  for (auto _ : state) {
    state.PauseTiming();
    ReadSpaceGroupBlock();
    SetupCentring();
    state.ResumeTiming();
    GenerateCell();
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

// Quartz, 9 atoms in the cell: 7 x 7 x 6 cells run into the 2222-atom capacity.
void BM_GenerateQuartzToCapacity(benchmark::State& state) {
  GenerateRange(state, "QUARTZ.CEL", {0, 7, 0, 7, 0, 6});
}
BENCHMARK(BM_GenerateQuartzToCapacity)->Unit(benchmark::kMillisecond);

// The default single cell of spinel, for comparison.
void BM_GenerateSpinelCell(benchmark::State& state) {
  GenerateRange(state, "SPINEL.CEL", {0, 1, 0, 1, 0, 1});
}
BENCHMARK(BM_GenerateSpinelCell)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zire

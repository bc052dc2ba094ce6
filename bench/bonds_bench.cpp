// The bond-length search at 2222 atoms (the capacity the table once had), through the cell
// list; pairs/s counts the 2 467 531 pairs a search over every pair compares, for comparison
// with such a search. The structure: 2197 atoms on a 13 x 13 x 13 grid of
// step 1/13 and 25 more on a diagonal line. Two searches: the grid step as the reference
// (the 6084 neighbour pairs of the grid and a few on the line bonded, as a click on two
// neighbours gives) and a tolerance so wide that one pair in seven is bonded, which measures
// making the records as well as the search.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "model/model.h"
#include "settings/settings.h"
#include "tools/bonds.h"

namespace zire {
namespace {

constexpr int kGrid = 13;
constexpr int kAtoms = 2222;

void SetUpTable() {
  ResetModel();
  ResetSettings();
  ResetBonds();
  GenAtomList& atoms = Model().genAtoms;
  auto add = [&atoms](float x, float y, float z) {
    atoms.push_back(GenAtom{static_cast<int32_t>(atoms.size() + 1), x, y, z, "X", 1, 0});
  };
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      for (int k = 0; k < kGrid; ++k) {
        add(static_cast<float>(i) / kGrid, static_cast<float>(j) / kGrid,
            static_cast<float>(k) / kGrid);
      }
    }
  }
  while (atoms.size() < kAtoms) {
    const float s = static_cast<float>((atoms.size() + 1) % 97) / 97.0f;
    add(s, 1 - s, 0.3f + s / 3);
  }
  AtomTable& t = Model().atomTable;
  ResizeAtomTable(t, kAtoms);
  for (std::size_t i = 1; i <= kAtoms; ++i) {
    t.order[i] = static_cast<int32_t>(i);
    t.shown[i] = 1;
  }
  t.built = true;
}

void Search(benchmark::State& state, float tolerance) {
  SetUpTable();
  const float reference = FractionalSeparation(1, 2);  // neighbours along z
  std::size_t bonds = 0;
  for (auto _ : state) {
    Bonds().bondList.clear();
    AddBondsAtSeparation(reference, tolerance);
    bonds = Bonds().bondList.size();
    benchmark::DoNotOptimize(bonds);
  }
  state.counters["atoms"] = Model().atomTable.count;
  state.counters["bonds"] = static_cast<double>(bonds);
  state.counters["pairs/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kAtoms * (kAtoms - 1) / 2,
                         benchmark::Counter::kIsRate);
}

void BM_SearchNeighbours(benchmark::State& state) {
  Search(state, 0.005f);
}
BENCHMARK(BM_SearchNeighbours)->Unit(benchmark::kMillisecond);

void BM_SearchWide(benchmark::State& state) {
  Search(state, 0.3f);
}
BENCHMARK(BM_SearchWide)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zire

// One rotation step of a structure at the atom table's capacity: rotate, sort by depth and
// draw (atoms with highlights, bonds, cell edges, the axis cross), as a click on a rotation
// button does it. The structure: 2222 atoms in a cubic cell of 20 Angstrom, 2197 of them on
// a 13 x 13 x 13 grid joined by 6084 bonds to their grid neighbours, 25 more inside; at
// zoom 10 the grid fills the cell box of 200 x 200 pixels with discs of radius 5.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "device/clock.h"
#include "device/graphics.h"
#include "model/model.h"
#include "render/redraw.h"  // Redraw
#include "render/render.h"
#include "settings/element_table.h"
#include "settings/settings.h"
#include "tools/bonds.h"
#include "view/depth.h"
#include "view/view.h"

namespace zire {
namespace {

constexpr int kGrid = 13;
constexpr size_t kAtoms = 2222;

int GridAtom(int i, int j, int k) {
  return (i * kGrid + j) * kGrid + k + 1;
}

void SetUpStructure(float radius) {
  ResetModel();
  ResetElementTable();
  ResetSettings();
  ResetViewState();
  ResetFrame();
  ResetRender();
  ResetBonds();
  ResetGraphics();
  ResetRandom();
  for (int z = 1; z <= kElementCount; ++z) {
    Elements().entry[static_cast<size_t>(z)].color = static_cast<uint8_t>(1 + z % 14);
    Elements().entry[static_cast<size_t>(z)].radius = radius;
  }
  CellParams& cell = Model().cell;
  cell.a = cell.b = cell.c = 20;
  cell.alpha = cell.beta = cell.gamma = 90;
  GenAtomList& atoms = Model().genAtoms;
  auto at = [](int n) { return (static_cast<float>(n) + 0.5f) / kGrid; };
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      for (int k = 0; k < kGrid; ++k) {
        atoms.push_back(GenAtom{0, at(i), at(j), at(k), "Fe", static_cast<uint8_t>(26 + k), 0});
      }
    }
  }
  while (atoms.size() < kAtoms) {
    const auto n = static_cast<float>(atoms.size() % 97) / 97.0f;
    atoms.push_back(GenAtom{0, n, 1 - n, 0.3f + n / 3, "O", 8, 0});
  }
  BondRecordList& bonds = Bonds().bondList;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      for (int k = 0; k < kGrid; ++k) {
        auto add = [&](int other) {
          bonds.push_front(BondRecord{GridAtom(i, j, k), other, 1, 0, 4, 2});
        };
        if (i + 1 < kGrid) add(GridAtom(i + 1, j, k));
        if (j + 1 < kGrid) add(GridAtom(i, j + 1, k));
        if (k + 1 < kGrid) add(GridAtom(i, j, k + 1));
      }
    }
  }
  Redraw(9, 0, 0);
}

// A step about the vertical axis changes the depth order: rotate, sort, draw.
void BM_RotationStep(benchmark::State& state) {
  SetUpStructure(static_cast<float>(state.range(0)) / 10);
  int sense = 1;
  for (auto _ : state) {
    Redraw(3, 0, sense);
    sense = 3 - sense;
  }
  state.counters["atoms"] = Model().atomTable.count;
  state.counters["bonds"] = static_cast<double>(Bonds().bondList.size());
}
BENCHMARK(BM_RotationStep)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);  // r = 5, 10

void BM_RotationStepStereo(benchmark::State& state) {
  SetUpStructure(1.0f);
  View().StereoOn = true;
  View().StereoZoom = 5;
  int sense = 1;
  for (auto _ : state) {
    Redraw(3, 0, sense);
    sense = 3 - sense;
  }
}
BENCHMARK(BM_RotationStepStereo)->Unit(benchmark::kMicrosecond);

// The parts: the depth sort after a step, and a drawing without any turn.
void BM_SortAfterStep(benchmark::State& state) {
  SetUpStructure(1.0f);
  int sense = 1;
  for (auto _ : state) {
    RotateView(3, sense, 15);
    SortAtomsByDepth();
    sense = 3 - sense;
  }
}
BENCHMARK(BM_SortAfterStep)->Unit(benchmark::kMicrosecond);

void BM_DrawOnly(benchmark::State& state) {
  SetUpStructure(1.0f);
  for (auto _ : state) DrawStructure(0, 0);
}
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zire
